// The processor states that firmware may start the image in.
#include <gmock/gmock.h>

#include "tests/firmware/firmware.h"

namespace {

constexpr uint32_t all_on = control_mmu | control_dcache | control_icache;

// The FIQ row is announced as SVC mode, yet the record and the final CPSR must still show FIQ
// mode.
TEST(CpuMode, EveryStateIsRecordedAndReachesTheKernelInItsOwnMode) {
    struct Row {
        Mode mode;
        uint32_t control;
        std::string announcement;
        uint32_t final_masks;
    };
    const Row rows[] = {
        {Mode::supervisor, all_on, "SVC mode with MMU enabled", 0},
        {Mode::supervisor, 0, "SVC mode with MMU disabled", 0},
        {Mode::fiq, all_on, "SVC mode with MMU enabled", 0},
        {Mode::hyp, all_on | control_thumb_exceptions, "HYP mode with MMU enabled", 0x1c0},
        {Mode::hyp, control_thumb_exceptions, "HYP mode with MMU disabled", 0x1c0},
    };
    for (const auto& [mode, control, announcement, final_masks] : rows) {
        SCOPED_TRACE(announcement);
        Firmware firmware;
        firmware.mode = mode;
        firmware.control = control;
        firmware.boot();

        EXPECT_THAT(firmware.console, testing::StartsWith("EFI stub: Entering in " + announcement));
        // The mask 0x1ff covers the mode, the Thumb bit and the three exception masks. For HYP
        // mode the expected value is 0x1a | 0x1c0 = 0x1da.
        EXPECT_EQ(firmware.machine.cpsr() & 0x1ff, static_cast<uint32_t>(mode) | final_masks);
        // With the MMU on at entry no page table may have been set. Otherwise it lies in the 16
        // KiB just below the kernel.
        EXPECT_EQ(firmware.machine.cp15.page_table(),
                  (control & control_mmu) != 0 ? 0 : firmware.run_address - 16 * KiB);
        const Bytes record = firmware.table(guid::cpu_mode);
        ASSERT_EQ(record.size(), 16U);
        // The record is two pairs of CPSR and control register, at entry and at exit. Nothing
        // changes them in this test, so both pairs must be equal.
        for (const size_t offset : {0, 8}) {
            EXPECT_EQ(word_at(record, offset) & psr_mode_mask, static_cast<uint32_t>(mode));
            EXPECT_EQ(word_at(record, offset + 4), control);
        }
    }
}

TEST(CpuMode, WhatTheExitChangesIsRecordedBesideTheStateAtEntry) {
    constexpr uint32_t after_exit = control_mmu | control_dcache;
    for (const Mode mode : {Mode::supervisor, Mode::hyp}) {
        const char* control_register = mode == Mode::hyp ? "HSCTLR" : "SCTLR";
        SCOPED_TRACE(control_register);
        Firmware firmware;
        firmware.mode = mode;
        // Runs before the service itself, so the stub finds the changed state when
        // ExitBootServices returns. Success lets the service go ahead.
        firmware.before_call = [&](const std::string& service) {
            if (service == "ExitBootServices") {
                firmware.machine.set_cpsr(firmware.machine.cpsr() | psr_irq_fiq_masks);
                firmware.machine.cp15.registers[control_register] = after_exit;
            }
            return Status::success;
        };
        firmware.boot();

        const Bytes record = firmware.table(guid::cpu_mode);
        // Words 0 and 1 must keep the state at entry, with interrupts unmasked and the instruction
        // cache on. Words 2 and 3 must show the masks set and that cache off.
        EXPECT_EQ(word_at(record, 0) & psr_irq_fiq_masks, 0U);
        EXPECT_EQ(word_at(record, 4), all_on);
        EXPECT_EQ(word_at(record, 8) & psr_irq_fiq_masks, psr_irq_fiq_masks);
        EXPECT_EQ(word_at(record, 12), after_exit);
    }
}

TEST(CpuMode, OnlyProcessorsWithLpaeAreAccepted) {
    for (const uint32_t vmsa : {0, 4, 5, 7, 8, 15}) {
        SCOPED_TRACE(vmsa);
        Firmware firmware;
        // Only the lowest four bits vary. The test at 5 and 7 is for exact values, so the larger 8
        // and 15 are refused too.
        firmware.machine.cp15.registers["ID_MMFR0"] = 0x10201100 | vmsa;
        const bool accepted = vmsa == 5 || vmsa == 7;
        ASSERT_EQ(firmware.start(), accepted ? Status::success : Status::unsupported);
        if (accepted)
            continue;
        EXPECT_EQ(firmware.errors(),
                  Strings{"ERROR: This LPAE kernel is not supported by your CPU"});
        // A refusal must come before anything is left behind: no table installed and no pool block
        // held.
        EXPECT_TRUE(firmware.tables.empty());
        EXPECT_EQ(firmware.blocks_held_besides_tables(), 0U);
    }
}

} // namespace
