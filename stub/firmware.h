// The stub's way to the firmware.
#pragma once

#include "stub/uefi/system_table.h"

// Written once, at the entry.
extern EFI_SYSTEM_TABLE* stub_system_table;

inline EFI_BOOT_SERVICES* stub_boot_services() {
    return stub_system_table->BootServices;
}

// The first configuration table with this GUID, or null.
void* stub_find_config_table(EFI_GUID guid);

// The services that answer through a void**, for typed pointers.

template <typename Block>
[[nodiscard]] EFI_STATUS stub_allocate_pool(EFI_MEMORY_TYPE type, UINTN size, Block** block) {
    void* memory = nullptr;
    const EFI_STATUS status = stub_boot_services()->AllocatePool(type, size, &memory);
    *block = static_cast<Block*>(memory);
    return status;
}

template <typename Protocol>
[[nodiscard]] EFI_STATUS stub_handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid,
                                              Protocol** protocol) {
    void* interface = nullptr;
    const EFI_STATUS status = stub_boot_services()->HandleProtocol(handle, &guid, &interface);
    *protocol = static_cast<Protocol*>(interface);
    return status;
}

template <typename Protocol>
[[nodiscard]] EFI_STATUS stub_locate_protocol(const EFI_GUID& guid, Protocol** protocol) {
    void* interface = nullptr;
    const EFI_STATUS status = stub_boot_services()->LocateProtocol(&guid, nullptr, &interface);
    *protocol = static_cast<Protocol*>(interface);
    return status;
}
