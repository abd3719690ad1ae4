// Booting in QEMU, as far as the test kernel's report.
#pragma once

#include <map>

#include "tests/support/image.h"

constexpr uint32_t virt_ram_start = 0x40000000;

// What every run has: no network, no display, and semihosting for the test kernel.
Command qemu_command();

struct KernelReport {
    int exit_status;
    std::string output;
    std::map<std::string, std::string> findings;

    // "missing" for a finding that was not reported.
    std::string operator[](const std::string& name) const;
    uint64_t number(const std::string& name) const;
};

KernelReport wait_for_report(Process& qemu);
KernelReport run_qemu(const Command& arguments);

// What tests/arm/loader.S is to do.
struct LoaderRequest {
    Command machine = {"-M", "virt", "-cpu", "cortex-a15"};
    uint32_t ram_start = virt_ram_start;
    uint32_t load_address = virt_ram_start + 32 * MiB;
    uint32_t entry_offset = 0;
    uint32_t mode = 0;       // 0: the mode in which the processor resets
    uint32_t sctlr_bits = 0; // to be set
    uint32_t r0 = 0xdeadbeef;
    uint32_t r1 = 0x1234;
    uint32_t r2 = 0;
    Bytes devicetree = {}; // placed at devicetree_address()

    uint32_t devicetree_address() const { return ram_start + 300 * MiB; }
};

KernelReport run_test_loader(const Bytes& image_file, const LoaderRequest& request);
