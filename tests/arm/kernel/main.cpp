// A stand-in for a kernel. It reports the state that it was entered in, and checks its own bytes.
#include <libfdt.h>

#include "arm/cpu.h"
#include "kelvo/handover.h"
#include "kelvo/layout.h"
#include "tests/arm/instruction_counter.h"
#include "tests/arm/kernel/checksum.h"
#include "tests/arm/kernel/report.h"
#include "tests/arm/kernel/uefi.h"

struct entry_registers {
    boot_kernel_handover handover;
    // Has a meaning only if r1 held MACHINE_TYPE_COUNT_INSTRUCTIONS.
    uint32_t instruction_count;
};

// Stands at the very start of the kernel, so its address is the run address.
struct sealed_kernel {
    uint32_t first_instructions[4];
    // Counts this 24-byte record too: a length of 1000 leaves 976 bytes to checksum.
    uint32_t length;
    uint32_t checksum; // of the bytes after this record
};

namespace {

bool report_processor_state() {
    const uint32_t cpsr = arm_read_cpsr();
    const bool in_supervisor_mode = (cpsr & PSR_MODE_MASK) == PSR_MODE_SUPERVISOR;
    const bool in_hyp_mode = arm_is_hyp_mode(cpsr);
    report_text("mode", in_hyp_mode ? "HYP" : in_supervisor_mode ? "supervisor" : "other");
    // Inverting cpsr turns set mask bits into zeros, so the result is 0 only if both are set.
    report_text("IRQ and FIQ", (~cpsr & (PSR_I | PSR_F)) == 0 ? "masked" : "not both masked");

    // The two control registers are ORed so that an MMU or data cache enabled in either one counts
    // as on.
    const uint32_t control = CP15_READ(SCTLR) | arm_read_control_register(cpsr);
    const bool all_off = (control & (SCTLR_M | SCTLR_C)) == 0;
    report_text("MMU and data cache", all_off ? "off" : "ON");
    // The interrupt masks are reported but don't decide the result.
    return all_off && (in_supervisor_mode || in_hyp_mode);
}

bool report_own_bytes(const sealed_kernel* kernel) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(kernel + 1);
    const bool intact = posix_checksum(bytes, kernel->length - sizeof(*kernel)) == kernel->checksum;
    report_decimal("length", kernel->length);
    report_text("bytes", intact ? "intact" : "DAMAGED");
    return intact;
}

} // namespace

extern "C" [[noreturn]] void kernel_main(const entry_registers* registers,
                                         const sealed_kernel* kernel) {
    const boot_kernel_handover& handover = registers->handover;
    const auto run_address = reinterpret_cast<uintptr_t>(kernel);
    print("Kelvo test kernel\n");
    report_hex("run address", run_address);
    report_hex("r0", handover.zero);
    report_hex("r1", handover.machine_type);
    report_hex("r2", handover.devicetree);
    // For other machine types the count isn't printed and TPIDRURW isn't read, as the processor
    // may lack it.
    if (handover.machine_type == MACHINE_TYPE_COUNT_INSTRUCTIONS) {
        report_decimal("instructions", registers->instruction_count);
        report_decimal("instructions in the decoder", CP15_READ(TPIDRURW));
    }

    bool good = handover.zero == 0;
    // Each check uses &= and not &&, so that a failure doesn't keep the later ones from running
    // and printing their findings.
    good &= run_address % BOOT_KERNEL_ALIGNMENT == BOOT_KERNEL_TEXT_OFFSET;
    good &= report_processor_state();
    good &= report_own_bytes(kernel);

    const auto* fdt = reinterpret_cast<const void*>(handover.devicetree);
    // Without a valid devicetree the boot can still be good; just the UEFI report is left out.
    const bool has_devicetree = fdt != nullptr && fdt_check_header(fdt) == 0;
    report_text("devicetree", has_devicetree ? "valid" : "none");
    if (has_devicetree)
        good &= report_uefi_hand_over(fdt);
    finish(good);
}
