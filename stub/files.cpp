#include "stub/files.h"

#include <string.h>

#include "stub/command_line.h"
#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/pages.h"
#include "stub/uefi/file.h"

namespace {

constexpr uint32_t longest_name = sizeof(EFI_FILE_INFO::FileName) / sizeof(CHAR16) - 1;

// A search through the load options, which need not end in a NUL.
struct name_scan {
    const CHAR16* option;
    uint32_t option_size;
    const CHAR16* position;
    const CHAR16* end;
};

// The files so far. Its pages are always exactly those that cover `size`.
struct file_buffer {
    uint32_t soft_limit;
    uint32_t hard_limit;
    uint32_t address;
    uint32_t size;
};

// Moves past the next occurrence of the option, even inside a word, that something follows.
bool find_option(name_scan* scan) {
    const auto option_units = static_cast<ptrdiff_t>(scan->option_size / sizeof(CHAR16));
    for (; scan->end - scan->position > option_units; ++scan->position) {
        if (memcmp(scan->position, scan->option, scan->option_size) == 0) {
            scan->position += option_units;
            return true;
        }
    }
    return false;
}

// As a path from the volume's root, with the firmware's separators.
void take_name(name_scan* scan, CHAR16* name) {
    while (scan->position != scan->end && (*scan->position == u'/' || *scan->position == u'\\'))
        ++scan->position;

    uint32_t length = 0;
    while (scan->position != scan->end && length < longest_name) {
        const CHAR16 unit = *scan->position++;
        if (unit == u'\0' || unit == u'\n' || unit == u' ')
            break;
        name[length++] = unit == u'/' ? u'\\' : unit;
    }
    name[length] = u'\0';
}

EFI_STATUS allocate_within_limits(const file_buffer& buffer, uint32_t size, uint32_t* address) {
    if (buffer.soft_limit < buffer.hard_limit) {
        const EFI_STATUS status = stub_alloc_pages_below(size, address, buffer.soft_limit);
        if (status != EFI_OUT_OF_RESOURCES)
            return status;
    }
    return stub_alloc_pages_below(size, address, buffer.hard_limit);
}

EFI_STATUS grow(file_buffer* buffer, uint64_t more) {
    if (more > UINT32_MAX - buffer->size)
        return EFI_OUT_OF_RESOURCES;
    const uint32_t new_size = buffer->size + static_cast<uint32_t>(more);
    if (stub_page_count(new_size) > stub_page_count(buffer->size)) {
        uint32_t new_address = 0;
        const EFI_STATUS status = allocate_within_limits(*buffer, new_size, &new_address);
        if (status != EFI_SUCCESS)
            return status;
        if (buffer->address != 0) {
            memcpy(reinterpret_cast<void*>(new_address), reinterpret_cast<void*>(buffer->address),
                   buffer->size);
            stub_free_pages(buffer->size, buffer->address);
        }
        buffer->address = new_address;
    }
    buffer->size = new_size;
    return EFI_SUCCESS;
}

EFI_STATUS read_exactly(EFI_FILE_PROTOCOL* file, uint32_t destination, uint32_t missing) {
    while (missing > 0) {
        UINTN count = missing;
        const EFI_STATUS status = file->Read(file, &count, reinterpret_cast<void*>(destination));
        if (status != EFI_SUCCESS)
            return status;
        if (count == 0 || count > missing)
            return EFI_LOAD_ERROR;
        destination += count;
        missing -= count;
    }
    return EFI_SUCCESS;
}

EFI_STATUS append_open_file(EFI_FILE_PROTOCOL* file, EFI_FILE_INFO* info, file_buffer* buffer) {
    UINTN info_size = sizeof(*info);
    EFI_STATUS status = file->GetInfo(file, &EFI_FILE_INFO_ID, &info_size, info);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to get file info\n");
    const uint32_t offset = buffer->size;
    status = grow(buffer, info->FileSize);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to allocate memory for files\n");
    status = read_exactly(file, buffer->address + offset, buffer->size - offset);
    if (status != EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to read file\n");
    return status;
}

EFI_STATUS append_named_file(EFI_FILE_PROTOCOL* volume, name_scan* scan, file_buffer* buffer) {
    EFI_FILE_INFO info;
    take_name(scan, info.FileName);
    EFI_FILE_PROTOCOL* file = nullptr;
    EFI_STATUS status = volume->Open(volume, &file, info.FileName, EFI_FILE_MODE_READ, 0);
    if (status != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Failed to open file: %ls\n", info.FileName);
        return status;
    }
    status = append_open_file(file, &info, buffer);
    file->Close(file);
    return status;
}

EFI_STATUS open_volume(const EFI_LOADED_IMAGE_PROTOCOL* image, EFI_FILE_PROTOCOL** volume) {
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system = nullptr;
    EFI_STATUS status = stub_handle_protocol(image->DeviceHandle,
                                             EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &file_system);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to handle fs_proto\n");
    status = file_system->OpenVolume(file_system, volume);
    if (status != EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to open volume\n");
    return status;
}

// An image that names no file may well have come from no volume.
EFI_STATUS append_all_files(const EFI_LOADED_IMAGE_PROTOCOL* image, name_scan* scan,
                            file_buffer* buffer) {
    if (!find_option(scan))
        return EFI_SUCCESS;
    EFI_FILE_PROTOCOL* volume = nullptr;
    EFI_STATUS status = open_volume(image, &volume);
    if (status != EFI_SUCCESS)
        return status;
    do {
        status = append_named_file(volume, scan, buffer);
    } while (status == EFI_SUCCESS && find_option(scan));
    volume->Close(volume);
    return status;
}

} // namespace

EFI_STATUS stub_load_files_from_cmdline(const EFI_LOADED_IMAGE_PROTOCOL* image,
                                        const CHAR16* option, uint32_t option_size,
                                        uint32_t soft_limit, uint32_t hard_limit, uint32_t* address,
                                        uint32_t* size) {
    if (address == nullptr || size == nullptr)
        return EFI_INVALID_PARAMETER;

    const void* options = image->LoadOptions;
    uint32_t options_size = image->LoadOptionsSize;
    stub_load_options_hook(&options, &options_size);
    const auto* units = static_cast<const CHAR16*>(options);
    const uint32_t unit_count = units != nullptr ? options_size / sizeof(CHAR16) : 0;

    name_scan scan = {option, option_size, units, units + unit_count};
    file_buffer buffer = {soft_limit, hard_limit, 0, 0};
    const EFI_STATUS status = append_all_files(image, &scan, &buffer);
    if (status != EFI_SUCCESS) {
        stub_free_pages(buffer.size, buffer.address);
        return status;
    }
    *address = buffer.address;
    *size = buffer.size;
    return EFI_SUCCESS;
}
