// The processor's mode and MMU state, recorded for the kernel.
#pragma once

#include "stub/uefi/base.h"

// The configuration table. In HYP mode each "sctlr" is HSCTLR.
struct stub_cpu_mode_record {
    uint32_t cpsr_at_entry;
    uint32_t sctlr_at_entry;
    uint32_t cpsr_after_exit;
    uint32_t sctlr_after_exit;
};
static_assert(sizeof(stub_cpu_mode_record) == 16);
static_assert(offsetof(stub_cpu_mode_record, cpsr_after_exit) == 8);

// Announces the state and installs the record. Refuses a processor without the Large Physical
// Address Extension, which the kernel needs.
[[nodiscard]] EFI_STATUS stub_check_cpu_mode();

// Completes the record. Calls no firmware.
void stub_record_cpu_mode_after_exit();
