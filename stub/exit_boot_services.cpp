#include "stub/exit_boot_services.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/kernel_devicetree.h"
#include "stub/options.h"
#include "stub/pages.h"
#include "stub/pci.h"
#include "stub/runtime_map.h"

namespace {

constexpr uint32_t fdt_buffer_size = 0x200000;

struct exit_request {
    EFI_HANDLE image_handle;
    const void* source_fdt;
    uint32_t source_size;
    stub_chosen_properties chosen;
};

bool build_and_exit(const exit_request& request, const stub_memory_map_refs* refs,
                    const stub_exit_context* context) {
    if (!stub_build_devicetree(context->fdt, fdt_buffer_size, request.source_fdt,
                               request.source_size, request.chosen)) {
        stub_print_message(STUB_ERROR "Unable to construct new device tree.\n");
        return false;
    }
    // A refused exit may have shut some services down. The image has nowhere to go but back to the
    // firmware, though, so it reports and releases as after any other failure.
    if (stub_leave_boot_services(request.image_handle, refs, context, stub_on_final_memory_map) !=
        EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Exit boot services failed.\n");
        return false;
    }
    return true;
}

bool allocate_tree_and_exit(const exit_request& request, const stub_memory_map_refs* refs,
                            stub_exit_context* context) {
    uint32_t buffer = 0;
    if (stub_alloc_pages_below(fdt_buffer_size, &buffer, stub_no_address_limit) != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Unable to allocate memory for new device tree.\n");
        return false;
    }
    context->fdt = reinterpret_cast<void*>(buffer);
    const bool exited = build_and_exit(request, refs, context);
    if (!exited)
        stub_free_pages(fdt_buffer_size, buffer);
    return exited;
}

// There is no way back to the firmware any more, so a failure is left for the kernel to find.
void set_virtual_address_map(const stub_memory_map_refs& refs, const stub_exit_context& context) {
    const EFI_STATUS status = stub_system_table->RuntimeServices->SetVirtualAddressMap(
        *context.runtime_count * *refs.desc_size, *refs.desc_size, *refs.desc_ver,
        context.runtime_map);
    if (status != EFI_SUCCESS)
        stub_clear_virtual_addresses(*refs.map, *refs.map_size, *refs.desc_size);
}

} // namespace

EFI_STATUS stub_on_final_memory_map(const stub_memory_map_refs* refs,
                                    const stub_exit_context* context) {
    if (stub_runtime_map_size(*refs->map, *refs->map_size, *refs->desc_size) >
        context->runtime_map_capacity)
        return EFI_LOAD_ERROR;
    *context->runtime_count = 0;
    stub_build_runtime_map(*refs->map, *refs->map_size, *refs->desc_size, context->runtime_map,
                           context->runtime_count);
    return stub_patch_memory_map(context->fdt, refs) ? EFI_SUCCESS : EFI_LOAD_ERROR;
}

EFI_STATUS stub_leave_boot_services(EFI_HANDLE image_handle, const stub_memory_map_refs* refs,
                                    const stub_exit_context* context,
                                    stub_final_map_routine routine) {
    // First, since disconnecting drivers changes the memory map.
    if (stub_options.disable_early_pci_dma)
        stub_disable_pci_bus_mastering();

    EFI_STATUS status = stub_fetch_memory_map(refs);
    if (status != EFI_SUCCESS)
        return status;
    status = routine(refs, context);
    if (status != EFI_SUCCESS) {
        stub_free_pool(*refs->map);
        return status;
    }
    status = stub_boot_services()->ExitBootServices(image_handle, *refs->key);
    if (status != EFI_INVALID_PARAMETER)
        return status;

    // A firmware event changed the map. The attempt has stopped those, so one more is enough.
    status = stub_refetch_memory_map(refs);
    if (status != EFI_SUCCESS)
        return status;
    status = routine(refs, context);
    if (status != EFI_SUCCESS)
        return status;
    return stub_boot_services()->ExitBootServices(image_handle, *refs->key);
}

EFI_STATUS stub_build_fdt_and_exit(EFI_HANDLE image_handle, const void** new_fdt,
                                   uint64_t initrd_addr, uint64_t initrd_size,
                                   const char* command_line, const void* source_fdt,
                                   uint32_t source_size) {
    // The first read is for its block alone: nothing can be allocated once the map is final, and
    // this block has room for the runtime regions.
    uint32_t runtime_count = 0;
    stub_exit_context context = {nullptr, &runtime_count, nullptr, 0};
    UINTN map_size = 0;
    UINTN desc_size = 0;
    uint32_t desc_ver = 0;
    UINTN key = 0;
    UINTN buff_size = 0;
    stub_memory_map_refs refs = {
        &context.runtime_map, &map_size, &desc_size, &desc_ver, &key, &buff_size};
    const EFI_STATUS status = stub_fetch_memory_map(&refs);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Unable to retrieve UEFI memory map.\n");
    context.runtime_map_capacity = buff_size;
    EFI_MEMORY_DESCRIPTOR* final_map = nullptr;
    refs.map = &final_map;

    stub_print_message(STUB_INFO "Exiting boot services...\n");
    const exit_request request = {
        image_handle, source_fdt, source_size, {command_line, initrd_addr, initrd_size}};
    if (!allocate_tree_and_exit(request, &refs, &context)) {
        stub_free_pool(context.runtime_map);
        return EFI_LOAD_ERROR;
    }

    *new_fdt = context.fdt;
    if (!stub_options.novamap)
        set_virtual_address_map(refs, context);
    return EFI_SUCCESS;
}
