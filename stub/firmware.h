// The stub's way to the firmware. The services that many steps use have a function here, which is
// smaller than following the tables at each call.
#pragma once

#include "stub/uefi/system_table.h"

// Written once, at the entry.
extern EFI_SYSTEM_TABLE* stub_system_table;

inline EFI_BOOT_SERVICES* stub_boot_services() {
    return stub_system_table->BootServices;
}

// The first configuration table with this GUID, or null.
void* stub_find_config_table(EFI_GUID guid);

[[nodiscard]] EFI_STATUS stub_install_config_table(const EFI_GUID& guid, void* table);
void stub_withdraw_config_table(const EFI_GUID& guid);

// `*size` is the room in `handles` and then what they take, in bytes.
[[nodiscard]] EFI_STATUS stub_locate_handles(const EFI_GUID& protocol, UINTN* size,
                                             EFI_HANDLE* handles);

[[nodiscard]] EFI_STATUS stub_allocate_pool(EFI_MEMORY_TYPE type, UINTN size, void** block);
void stub_free_pool(void* block);

[[nodiscard]] EFI_STATUS stub_handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid,
                                              void** protocol);
[[nodiscard]] EFI_STATUS stub_locate_protocol(const EFI_GUID& guid, void** protocol);

// The three that answer through a void**, for typed pointers.

template <typename Block>
[[nodiscard]] EFI_STATUS stub_allocate_pool(EFI_MEMORY_TYPE type, UINTN size, Block** block) {
    void* memory = nullptr;
    const EFI_STATUS status = stub_allocate_pool(type, size, &memory);
    *block = static_cast<Block*>(memory);
    return status;
}

template <typename Protocol>
[[nodiscard]] EFI_STATUS stub_handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid,
                                              Protocol** protocol) {
    void* interface = nullptr;
    const EFI_STATUS status = stub_handle_protocol(handle, guid, &interface);
    *protocol = static_cast<Protocol*>(interface);
    return status;
}

template <typename Protocol>
[[nodiscard]] EFI_STATUS stub_locate_protocol(const EFI_GUID& guid, Protocol** protocol) {
    void* interface = nullptr;
    const EFI_STATUS status = stub_locate_protocol(guid, &interface);
    *protocol = static_cast<Protocol*>(interface);
    return status;
}
