// The entry from the UEFI stub, without the stub.
#include <gmock/gmock.h>

#include "tests/boot/families.h"
#include "tests/machine/board.h"
#include "tests/support/devicetree.h"
#include "tests/support/qemu.h"

namespace {

TEST(EfiEnter, CleansTheWholeDevicetreeOnEveryFamily) {
    // Counted from spare_memory, the blob covers offsets 8 to 5184, and 5184 is a multiple of 64.
    // The last byte thus lies alone in its line, and a flush that rounds the end down or stops a
    // line early misses it.
    constexpr uint32_t devicetree = Board::spare_memory + 8;
    constexpr uint32_t size = 5 * KiB + 57;
    for (const Family& family : processor_families()) {
        // Rows without a flush routine have nothing that could clean the devicetree.
        if (family.flush.empty())
            continue;
        SCOPED_TRACE("MIDR " + hex(family.processor.midr));
        Board board(small_image(), family.processor);
        // The stores go through the cache model with the MMU and data cache on, so the devicetree
        // starts out in the cache and not yet in memory.
        board.cp15.registers["SCTLR"] = control_mmu | control_dcache;
        for (uint32_t offset = 0; offset < size; ++offset)
            board.cache.store(devicetree + offset);
        // The check belongs at this point because everything from here on relies on memory alone.
        board.watch(board["boot_fixup_and_decompress"],
                    [&] { board.require_in_memory(devicetree, size, "the devicetree"); });

        board.set_reg(0, Board::run_address);
        board.set_reg(1, devicetree);
        board.set_reg(2, size);
        board.boot(Board::run_address, board.image["boot_efi_enter"]);
        // The kernel gets all ones in r1 in place of a machine number, and the devicetree's
        // address moves from r1 to r2.
        EXPECT_EQ(board.reg(1), 0xffffffff);
        EXPECT_EQ(board.reg(2), devicetree);
    }
}

TEST(EfiEnter, ChangesToHypControlsTakeEffectBeforeTheyAreReliedOn) {
    Board board(small_image());
    board.prepare(Mode::hyp);
    board.cp15.registers["HSCTLR"] = control_mmu | control_dcache | control_thumb_exceptions;
    board.set_reg(0, Board::run_address);
    board.set_reg(1, Board::spare_memory);
    board.set_reg(2, 64);
    board.boot(Board::run_address, board.image["boot_efi_enter"]);

    // Each step must end in an isb, since a control register write is only sure to apply after
    // one. HSCTLR starts with bits 30, 2 and 0 set; bit 5 is added first, then bit 30 goes, and
    // bits 2 and 0 go last.
    const std::string vectors = hex(board["boot_handover_vectors"]);
    for (const std::string& accesses :
         {std::string("HSCTLR=0x40000025 isb"),    // the CP15 barriers on
          "HSCTLR=0x25 HVBAR=" + vectors + " isb", // our vectors, in ARM state
          std::string("HSCTLR=0x20 isb")})         // the MMU and the data cache off
        EXPECT_NE(board.cp15.trace.find(accesses), std::string::npos) << accesses;
}

// Neither real firmware starts the image with the MMU off.
TEST(EfiEnter, ReachesTheKernelInQemuWithTheMmuOff) {
    for (const auto& [machine, mode] :
         {std::pair{"virt", "supervisor"}, {"virt,virtualization=on", "HYP"}}) {
        LoaderRequest request = {.machine = {"-M", machine, "-cpu", "cortex-a15"},
                                 .entry_offset = test_kernel_image()["boot_efi_enter"],
                                 .r0 = virt_ram_start + 64 * MiB + 0x8000,
                                 .devicetree = make_devicetree({})};
        // These depend on the finished request, so they cannot be part of its initializer.
        request.r1 = request.devicetree_address();
        request.r2 = request.devicetree.size();
        const KernelReport report = run_test_loader(test_kernel_image().file, request);
        ASSERT_EQ(report.exit_status, 0) << report.output;
        EXPECT_EQ(report["run address"], hex(request.r0));
        EXPECT_EQ(report["mode"], mode);
        EXPECT_EQ(report["r1"], "0xffffffff");
        EXPECT_EQ(report["r2"], hex(request.r1));
    }
}

} // namespace
