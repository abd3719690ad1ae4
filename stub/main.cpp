// The UEFI application: does what a boot loader would have done, then enters the boot path.
#include <libfdt.h>

#include "kelvo/efi_enter.h"
#include "stub/command_line.h"
#include "stub/console.h"
#include "stub/cpu_mode.h"
#include "stub/exit_boot_services.h"
#include "stub/firmware.h"
#include "stub/graphics/output.h"
#include "stub/initrd.h"
#include "stub/kernel_region.h"
#include "stub/memreserve.h"
#include "stub/options.h"
#include "stub/pages.h"
#include "stub/rng_seed.h"
#include "stub/runtime_map.h"
#include "stub/source_devicetree.h"
#include "stub/tpm_log.h"

namespace {

// What the steps obtain, in their order. Whatever is still zero has not been obtained.
struct stub_run {
    EFI_LOADED_IMAGE_PROTOCOL* image;
    char* command_line;
    stub_framebuffer_info_record* framebuffer;
    uint32_t reserve_addr, reserve_size;
    uint32_t image_addr, image_size; // of the kernel
    stub_source_devicetree source;
    uint32_t initrd_addr, initrd_size;
    const void* new_fdt;
};

EFI_STATUS read_options(EFI_HANDLE image_handle, stub_run* run) {
    EFI_STATUS status =
        stub_handle_protocol(image_handle, EFI_LOADED_IMAGE_PROTOCOL_GUID, &run->image);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to get loaded image protocol\n");

    int32_t command_line_size = 0;
    run->command_line = stub_get_command_line(run->image, &command_line_size);
    if (run->command_line == nullptr)
        return stub_fail(EFI_OUT_OF_RESOURCES,
                         STUB_ERROR "getting command line via LOADED_IMAGE_PROTOCOL\n");

    status = stub_parse_command_line(run->command_line);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to parse options\n");
    return EFI_SUCCESS;
}

void load_initrd(stub_run* run) {
    if (stub_load_initrd(run->image, &run->initrd_addr, &run->initrd_size, stub_no_address_limit,
                         stub_initrd_limit(run->image_addr)) != EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to load initrd!\n");
}

EFI_STATUS run_steps(EFI_HANDLE image_handle, stub_run* run) {
    EFI_STATUS status = stub_check_cpu_mode();
    if (status != EFI_SUCCESS)
        return status;
    status = read_options(image_handle, run);
    if (status != EFI_SUCCESS)
        return status;
    stub_print_message(STUB_INFO "Booting Kelvo Kernel...\n");

    run->framebuffer = stub_provide_framebuffer();
    status = stub_reserve_kernel_region(&run->image_addr, &run->image_size, &run->reserve_addr,
                                        &run->reserve_size);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to relocate kernel\n");
    stub_install_tpm_log();

    status = stub_find_source_devicetree(run->image, run->command_line, &run->source);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to load device tree!\n");
    if (!stub_options.noinitrd)
        load_initrd(run);
    stub_install_rng_seed();
    stub_read_runtime_properties();
    stub_install_memreserve_table();

    status =
        stub_build_fdt_and_exit(image_handle, &run->new_fdt, run->initrd_addr, run->initrd_size,
                                run->command_line, run->source.fdt, run->source.size);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to update FDT and exit boot services\n");
    return EFI_SUCCESS;
}

// The configuration tables other than the framebuffer's stay installed.
void release(const stub_run& run) {
    stub_free_pages(run.initrd_size, run.initrd_addr);
    stub_release_source_devicetree(run.source);
    stub_free_pages(run.image_size, run.image_addr);
    stub_free_pages(run.reserve_size, run.reserve_addr);
    stub_drop_framebuffer_info(run.framebuffer);
    if (run.command_line != nullptr)
        stub_free_pool(run.command_line);
}

} // namespace

// The PE/COFF entry point. Returns only for a failure before the exit from boot services.
extern "C" [[gnu::externally_visible]] EFI_STATUS
stub_firmware_entry(EFI_HANDLE image_handle, EFI_SYSTEM_TABLE* system_table) {
    stub_system_table = system_table;
    if (system_table->Hdr.Signature != EFI_SYSTEM_TABLE_SIGNATURE)
        return EFI_INVALID_PARAMETER;

    stub_run run = {};
    const EFI_STATUS status = run_steps(image_handle, &run);
    if (status != EFI_SUCCESS) {
        release(run);
        return status;
    }
    stub_record_cpu_mode_after_exit();
    boot_efi_enter(run.image_addr, run.new_fdt, fdt_totalsize(run.new_fdt));
}
