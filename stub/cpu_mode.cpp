#include "stub/cpu_mode.h"

#include "arm/cpu.h"
#include "stub/console.h"
#include "stub/firmware.h"

namespace {

EFI_GUID KELVO_CPU_MODE_TABLE_GUID = {
    0xef79e4aa, 0x3c3d, 0x4989, {0xb9, 0x02, 0x07, 0xa9, 0x43, 0xe5, 0x50, 0xd2}};

stub_cpu_mode_record* stub_cpu_mode_table;

bool has_lpae() {
    constexpr uint32_t highest_positive = 7; // the field is read as a signed number
    const uint32_t vmsa = CP15_READ(ID_MMFR0) & ID_MMFR0_VMSA_MASK;
    return vmsa >= ID_MMFR0_VMSA_LPAE && vmsa <= highest_positive;
}

EFI_STATUS install_record_if_supported() {
    const EFI_STATUS status =
        stub_install_config_table(KELVO_CPU_MODE_TABLE_GUID, stub_cpu_mode_table);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "install_configuration_table() failed\n");
    if (!has_lpae()) {
        stub_print_message(STUB_ERROR "This LPAE kernel is not supported by your CPU\n");
        stub_withdraw_config_table(KELVO_CPU_MODE_TABLE_GUID);
        return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}

} // namespace

EFI_STATUS stub_check_cpu_mode() {
    const uint32_t cpsr = arm_read_cpsr();
    const uint32_t sctlr = arm_read_control_register(cpsr);
    stub_print_message(STUB_INFO "Entering in %s mode with MMU %sabled\n",
                       arm_is_hyp_mode(cpsr) ? "HYP" : "SVC",
                       (sctlr & SCTLR_M) != 0 ? "en" : "dis");

    EFI_STATUS status =
        stub_allocate_pool(EfiLoaderData, sizeof(stub_cpu_mode_record), &stub_cpu_mode_table);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "allocate_pool() failed\n");
    stub_cpu_mode_table->cpsr_at_entry = cpsr;
    stub_cpu_mode_table->sctlr_at_entry = sctlr;
    status = install_record_if_supported();
    if (status != EFI_SUCCESS)
        stub_free_pool(stub_cpu_mode_table);
    return status;
}

void stub_record_cpu_mode_after_exit() {
    const uint32_t cpsr = arm_read_cpsr();
    stub_cpu_mode_table->cpsr_after_exit = cpsr;
    stub_cpu_mode_table->sctlr_after_exit = arm_read_control_register(cpsr);
}
