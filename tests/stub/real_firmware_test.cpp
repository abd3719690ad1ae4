// The UEFI road under two real firmwares in QEMU, judged by the test kernel.
#include <gmock/gmock.h>

#include <thread>

#include "tests/support/devicetree.h"
#include "tests/support/qemu.h"

namespace {

using testing::HasSubstr;

bool wait_for_socket(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3000 && !std::filesystem::exists(path); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

class RealFirmware : public testing::Test {
protected:
    static Command edk2() {
        return {
            "-M",      "virt,highmem=off",
            "-cpu",    "cortex-a15",
            "-serial", "stdio",
            "-drive",  "if=pflash,format=raw,readonly=on,file=/usr/share/AAVMF/AAVMF32_CODE.fd",
            "-drive",  "if=pflash,format=raw,snapshot=on,file=/usr/share/AAVMF/AAVMF32_VARS.fd"};
    }

    Command volume() const {
        return {"-drive",
                "format=raw,if=virtio,readonly=on,file=fat:" + image.parent_path().string()};
    }

    static void expect_good_boot(const KernelReport& report, const std::string& mode) {
        ASSERT_EQ(report.exit_status, 0) << report.output;
        EXPECT_EQ(report["bytes"], "intact");
        EXPECT_EQ(report["r1"], "0xffffffff");
        EXPECT_EQ(report["mode"], mode);
        EXPECT_EQ(report["firmware mode at entry"], mode == "HYP" ? "0x1a" : "0x13");
        EXPECT_EQ(report["firmware mode after exit"], report["firmware mode at entry"]);
        EXPECT_EQ(report["firmware MMU at entry"], "1");
        EXPECT_EQ(report["memory reservations"], "empty list");
        EXPECT_EQ(report["kernel and devicetree"], "reserved");
        EXPECT_EQ(report["virtual addresses"], "in order");
        EXPECT_EQ(report.number("first virtual address") & ~0xffffU, 0x20000000U);
    }

    const TempDir dir;
    const std::filesystem::path image =
        write_file(dir / "volume/kelvo.efi", test_kernel_image().file);
    const Command bridge = {"-device", "pci-bridge,id=bridge,chassis_nr=1", "-device",
                            "virtio-rng-pci,bus=bridge,addr=1"};
};

TEST_F(RealFirmware, Edk2HandsOverEveryTable) {
    const std::string socket = dir / "tpm.socket";
    Process tpm({"swtpm", "socket", "--tpm2", "--tpmstate", "dir=" + dir.path().string(), "--ctrl",
                 "type=unixio,path=" + socket});
    ASSERT_TRUE(wait_for_socket(socket)) << "swtpm did not start";
    const auto initrd = write_file(dir / "initrd", sample_bytes(100'001));
    const std::string options = "console=ttyAMA0 name=\"a b\" video=efifb:1024x768";

    const KernelReport report =
        run_qemu(edk2() + bridge +
                 Command{"-kernel", image, "-append", options, "-initrd", initrd, "-device",
                         "ramfb", "-chardev", "socket,id=tpm,path=" + socket, "-tpmdev",
                         "emulator,id=tpm,chardev=tpm", "-device", "tpm-tis-device,tpmdev=tpm"});
    expect_good_boot(report, "supervisor");
    EXPECT_THAT(report.output, HasSubstr("EFI stub: Using DTB from configuration table\r\n"));
    EXPECT_EQ(report["bootargs"], options + " initrd=initrd");
    EXPECT_THAT(output_of({"cksum", initrd}),
                testing::StartsWith(report["initrd cksum"] + " " + report["initrd size"] + " "));
    EXPECT_EQ(report["framebuffer"], "1024x768-32");
    EXPECT_EQ(report.number("framebuffer size"), 1024U * 768 * 4);
    EXPECT_GE(report.number("framebuffer base"), virt_ram_start);
    EXPECT_EQ(report["seed size"], "32");
    EXPECT_NEAR(report.number("seed bits set"), 128, 64);
    EXPECT_EQ(report["TPM log version"], "2");
    EXPECT_EQ(report["TPM log signature"], "Spec ID Event03");
    EXPECT_GT(report.number("TPM log size"), KiB);
    EXPECT_EQ(report["bridge bus mastering"], "on");
}

TEST_F(RealFirmware, Edk2TurnsBusMasteringOffAndKeepsItsModeUnasked) {
    const KernelReport report = run_qemu(
        edk2() + bridge +
        Command{"-kernel", image, "-append", "efi=disable_early_pci_dma", "-device", "ramfb"});
    expect_good_boot(report, "supervisor");
    EXPECT_EQ(report["bridge bus mastering"], "off");
    EXPECT_EQ(report["framebuffer"], "800x600-32");
}

TEST_F(RealFirmware, Edk2CarriesOnAfterAMissingFileAndLoadsAPresentOne) {
    write_file(dir / "volume/boards/one.dtb",
               make_devicetree({{"/chosen", {{"test,origin", with_nul("file")}}}}));
    write_file(dir / "volume/startup.nsh", "fs0:\\kelvo.efi dtb=absent.dtb\r\n"
                                           "fs0:\\kelvo.efi dtb=/boards/one.dtb\r\n");
    const KernelReport report = run_qemu(edk2() + volume());
    expect_good_boot(report, "supervisor");
    EXPECT_THAT(report.output, HasSubstr("EFI stub: ERROR: Failed to open file: absent.dtb\r\n"
                                         "EFI stub: ERROR: Failed to load device tree!\r\n"));
    EXPECT_EQ(report["test,origin"], "file");
}

TEST_F(RealFirmware, UBootStartsItInSupervisorAndHypMode) {
    for (const auto& [machine, mode] : {std::pair{"virt,highmem=off", "supervisor"},
                                        {"virt,highmem=off,virtualization=on", "HYP"}}) {
        Process qemu(qemu_command() + volume() +
                     Command{"-M", machine, "-cpu", "cortex-a15", "-serial", "stdio", "-bios",
                             "/usr/lib/u-boot/qemu_arm/u-boot.bin"});
        ASSERT_TRUE(qemu.wait_for("Hit any key")) << qemu.output();
        qemu.send(" ");
        ASSERT_TRUE(qemu.wait_for("=> ")) << qemu.output();
        qemu.send("setenv bootargs from u-boot; virtio scan; load virtio 0 0x48000000 kelvo.efi; "
                  "bootefi 0x48000000 $fdtcontroladdr\n");
        const KernelReport report = wait_for_report(qemu);
        expect_good_boot(report, mode);
        EXPECT_EQ(report["bootargs"], "from u-boot");
    }
}

} // namespace
