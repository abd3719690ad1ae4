#include "stub/graphics/output.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/graphics/mode_choice.h"
#include "stub/graphics/pixel_format.h"

namespace {

// Firmware marks the handles of its console's devices with this protocol.
constexpr EFI_GUID ACTIVE_CONSOLE_OUTPUT_GUID = {
    0xd3b36f2c, 0xd551, 0x11d4, {0x9a, 0x46, 0x00, 0x90, 0x27, 0x3f, 0xc1, 0x4d}};

bool carries_console(EFI_HANDLE handle) {
    void* marker = nullptr;
    return stub_handle_protocol(handle, ACTIVE_CONSOLE_OUTPUT_GUID, &marker) == EFI_SUCCESS;
}

// The console's output, else the first that has a framebuffer, else null.
EFI_GRAPHICS_OUTPUT_PROTOCOL* choose_output(const EFI_HANDLE* handles, UINTN count,
                                            const EFI_GUID& protocol) {
    EFI_GRAPHICS_OUTPUT_PROTOCOL* first_usable = nullptr;
    for (UINTN i = 0; i < count; ++i) {
        EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
        if (stub_handle_protocol(handles[i], protocol, &output) != EFI_SUCCESS ||
            !stub_is_usable_mode(*output->Mode->Info))
            continue;
        if (carries_console(handles[i]))
            return output;
        if (first_usable == nullptr)
            first_usable = output;
    }
    return first_usable;
}

EFI_STATUS set_up_from_handles(stub_framebuffer_info_record* record, const EFI_GUID* protocol,
                               EFI_HANDLE* handles, UINTN size) {
    const EFI_STATUS status = stub_locate_handles(*protocol, &size, handles);
    if (status != EFI_SUCCESS)
        return status;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* output =
        choose_output(handles, size / sizeof(EFI_HANDLE), *protocol);
    if (output == nullptr)
        return EFI_NOT_FOUND;

    const uint32_t mode = stub_choose_graphics_mode(output);
    if (mode != output->Mode->Mode && output->SetMode(output, mode) != EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to set requested mode\n");
    stub_fill_framebuffer_info(record, *output->Mode);
    return EFI_SUCCESS;
}

} // namespace

EFI_STATUS stub_setup_graphics_output(stub_framebuffer_info_record* record,
                                      const EFI_GUID* protocol, UINTN handles_size) {
    EFI_HANDLE* handles = nullptr;
    EFI_STATUS status = stub_allocate_pool(EfiLoaderData, handles_size, &handles);
    if (status != EFI_SUCCESS)
        return status;
    status = set_up_from_handles(record, protocol, handles, handles_size);
    stub_free_pool(handles);
    return status;
}

stub_framebuffer_info_record* stub_provide_framebuffer() {
    UINTN handles_size = 0;
    if (stub_locate_handles(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &handles_size, nullptr) !=
        EFI_BUFFER_TOO_SMALL)
        return nullptr;
    stub_framebuffer_info_record* record = stub_create_framebuffer_info();
    if (record == nullptr)
        return nullptr;
    if (stub_setup_graphics_output(record, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, handles_size) !=
        EFI_SUCCESS) {
        stub_drop_framebuffer_info(record);
        return nullptr;
    }
    return record;
}
