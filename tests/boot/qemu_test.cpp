// The boot-loader road in QEMU, judged by the test kernel.
#include "tests/support/qemu.h"

#include <gtest/gtest.h>

#include "tests/support/devicetree.h"

namespace {

constexpr uint32_t run_address = virt_ram_start + 0x8000;
// This SCTLR bit makes unaligned loads and stores abort, so a boot with it set also proves that
// the start code makes none.
constexpr uint32_t sctlr_alignment_faults = 1U << 1;
const Command hyp_machine = {"-M", "virt,virtualization=on", "-cpu", "cortex-a15"};

// A fatal assertion leaves only this function. The overload below still goes on to compare r1 and
// r2 after a failed boot.
void expect_good_boot(const KernelReport& report, uint32_t address, const std::string& mode) {
    ASSERT_EQ(report.exit_status, 0) << report.output;
    EXPECT_EQ(report["bytes"], "intact");
    EXPECT_EQ(report["run address"], hex(address));
    EXPECT_EQ(report["mode"], mode);
    EXPECT_EQ(report["IRQ and FIQ"], "masked");
}

// Adds to the checks above that r1 and r2 reach the kernel with the values the loader passed.
void expect_good_boot(const LoaderRequest& request, uint32_t address,
                      const std::string& mode = "supervisor") {
    const KernelReport report = run_test_loader(test_kernel_image().file, request);
    expect_good_boot(report, address, mode);
    EXPECT_EQ(report["r1"], hex(request.r1));
    EXPECT_EQ(report["r2"], hex(request.r2));
}

TEST(Qemu, OwnLoaderBootsInSupervisorAndHypMode) {
    const TempDir dir;
    const Command kernel = {"-kernel", write_file(dir / "image", test_kernel_image().file)};
    // QEMU's own loader chooses the load address and the registers here, so r1 and r2 have no
    // expected values. The kernel's verdict on the devicetree takes their place.
    for (const auto& [machine, mode] :
         {std::pair{LoaderRequest().machine, "supervisor"}, {hyp_machine, "HYP"}}) {
        const KernelReport report = run_qemu(machine + kernel);
        expect_good_boot(report, run_address, mode);
        EXPECT_EQ(report["devicetree"], "valid");
    }
}

TEST(Qemu, EveryEntryModeBootsFromEveryPlace) {
    const std::tuple<const char*, uint32_t> modes[] = {
        {"supervisor", 0x13}, {"FIQ", 0x11}, {"user", 0x10}, {"HYP", 0}};
    // The image is loaded 32 MiB above the run address, exactly at it, and 0x8000 below it.
    // Whatever the place, the kernel must end up at the same run address.
    const std::tuple<const char*, uint32_t> places[] = {{"no move", run_address + 32 * MiB},
                                                        {"move", run_address},
                                                        {"deferred set-up", virt_ram_start}};
    for (const auto& [mode_name, mode] : modes) {
        for (const auto& [place, load_address] : places) {
            SCOPED_TRACE(std::string(mode_name) + ", " + place);
            LoaderRequest request = {.load_address = load_address, .mode = mode};
            request.r2 = request.devicetree_address();
            // Mode 0 selects the machine with virtualization, and only there must the kernel
            // report HYP. From the other modes, user mode included, it must report supervisor.
            if (mode == 0)
                request.machine = hyp_machine;
            expect_good_boot(request, run_address, mode == 0 ? "HYP" : "supervisor");
        }
    }
}

TEST(Qemu, DevicetreeChangesTheMemoryStart) {
    LoaderRequest request = {.load_address = virt_ram_start + 2 * MiB,
                             .sctlr_bits = sctlr_alignment_faults};
    // The region starts 17 MiB into RAM, which is not a 2 MiB boundary, so the memory start
    // becomes 18 MiB. The kernel then runs 0x8000 above that, at run_address + 18 MiB.
    request.devicetree = make_devicetree({memory_node({virt_ram_start + 17 * MiB, 256 * MiB})});
    request.r2 = request.devicetree_address();
    expect_good_boot(request, run_address + 18 * MiB);
}

TEST(Qemu, MisalignedR2DoesNotAbort) {
    // The odd address cannot be that of a devicetree, so the run address stays the default one,
    // yet r2 must still reach the kernel unchanged.
    expect_good_boot({.sctlr_bits = sctlr_alignment_faults, .r2 = virt_ram_start + 64 * MiB + 1},
                     run_address);
}

TEST(Qemu, EveryProcessorBootsWithAMoveAndAlignmentFaultsOn) {
    for (const char* processor : {"sa1100", "sa1110", "ti925t", "arm946", "arm926", "arm1026",
                                  "pxa255", "pxa270", "arm1136", "arm1176", "arm11mpcore",
                                  "cortex-a8", "cortex-a9", "cortex-a7", "cortex-a15"}) {
        SCOPED_TRACE(processor);
        // With RAM at 0 the load address 0x8000 is also the run address. The image therefore lies
        // where the kernel belongs and has to move on each of these processors.
        LoaderRequest request = {.machine = {"-M", "none", "-cpu", processor},
                                 .ram_start = 0,
                                 .load_address = 0x8000,
                                 .sctlr_bits = sctlr_alignment_faults};
        request.devicetree = make_devicetree({memory_node({0, 512 * MiB})});
        request.r2 = request.devicetree_address();
        expect_good_boot(request, 0x8000);
    }
}

TEST(Qemu, TestKernelNoticesADamagedByte) {
    Bytes kernel = test_kernel_image().kernel;
    // The byte is changed before the image is built, so the payload still unpacks without error
    // and only the kernel's check of its own bytes can notice. This shows that "intact" in the
    // other tests means something.
    kernel.back() ^= 1;
    const KernelReport report = run_test_loader(build_image(kernel).file, {});
    EXPECT_EQ(report["bytes"], "DAMAGED");
    EXPECT_EQ(report.exit_status, 1);
}

} // namespace
