#include "stub/initrd.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/pages.h"
#include "stub/uefi/load_file2.h"

namespace {

constexpr EFI_GUID KELVO_EFI_INITRD_MEDIA_GUID = {
    0x5568e427, 0x68fc, 0x4f3d, {0xac, 0x74, 0xca, 0x55, 0x52, 0x31, 0xcc, 0x68}};

struct vendor_media_path {
    VENDOR_DEVICE_PATH vendor;
    EFI_DEVICE_PATH_PROTOCOL end;
};
static_assert(sizeof(vendor_media_path) == 24);

constexpr vendor_media_path stub_initrd_device_path = {
    {{MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP, {sizeof(VENDOR_DEVICE_PATH), 0}},
     KELVO_EFI_INITRD_MEDIA_GUID},
    {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}},
};

struct provider {
    EFI_LOAD_FILE2_PROTOCOL* protocol;
    const EFI_DEVICE_PATH_PROTOCOL* remaining_path;
};

EFI_STATUS find_provider(provider* source) {
    EFI_HANDLE handle = nullptr;
    source->remaining_path = &stub_initrd_device_path.vendor.Header;
    const EFI_STATUS status = stub_boot_services()->LocateDevicePath(
        &EFI_LOAD_FILE2_PROTOCOL_GUID, &source->remaining_path, &handle);
    if (status != EFI_SUCCESS)
        return status;
    return stub_handle_protocol(handle, EFI_LOAD_FILE2_PROTOCOL_GUID, &source->protocol);
}

EFI_STATUS load_file(const provider& source, UINTN* size, void* buffer) {
    return source.protocol->LoadFile(source.protocol, source.remaining_path, FALSE, size, buffer);
}

EFI_STATUS load_disk(const provider& source, uint32_t limit, uint32_t* address, uint32_t* size) {
    UINTN announced = 0;
    if (load_file(source, &announced, nullptr) != EFI_BUFFER_TOO_SMALL)
        return EFI_LOAD_ERROR;
    uint32_t pages = 0;
    const EFI_STATUS status = stub_alloc_pages_below(announced, &pages, limit);
    if (status != EFI_SUCCESS)
        return status;

    UINTN loaded = announced;
    if (load_file(source, &loaded, reinterpret_cast<void*>(pages)) != EFI_SUCCESS ||
        loaded > announced) {
        stub_free_pages(announced, pages);
        return EFI_LOAD_ERROR;
    }

    // The caller will know the loaded size only, so it must own no page beyond that.
    const uint32_t used_pages = stub_page_count(loaded);
    stub_free_pages((stub_page_count(announced) - used_pages) * EFI_PAGE_SIZE,
                    pages + used_pages * EFI_PAGE_SIZE);
    *address = pages;
    *size = loaded;
    stub_print_message(STUB_INFO "Loaded initrd from KELVO_EFI_INITRD_MEDIA_GUID device path\n");
    return EFI_SUCCESS;
}

} // namespace

uint32_t stub_initrd_limit(uint32_t run_address) {
    constexpr uint32_t base_alignment = 0x400000;
    constexpr uint32_t reach = 0x20000000;
    const uint32_t base = run_address & ~(base_alignment - 1);
    return base <= UINT32_MAX - reach ? base + reach : stub_no_address_limit;
}

EFI_STATUS stub_load_initrd(const EFI_LOADED_IMAGE_PROTOCOL* /*image*/, uint32_t* address,
                            uint32_t* size, uint32_t /*soft_limit*/, uint32_t hard_limit) {
    if (address == nullptr || size == nullptr)
        return EFI_INVALID_PARAMETER;

    provider source = {};
    const EFI_STATUS status = find_provider(&source);
    if (status == EFI_NOT_FOUND) {
        *address = 0;
        *size = 0;
        return EFI_SUCCESS;
    }
    return status == EFI_SUCCESS ? load_disk(source, hard_limit, address, size) : status;
}
