#include "stub/firmware.h"

#include <string.h>

EFI_SYSTEM_TABLE* stub_system_table;

void* stub_find_config_table(EFI_GUID guid) {
    const EFI_CONFIGURATION_TABLE* entries = stub_system_table->ConfigurationTable;
    const UINTN count = stub_system_table->NumberOfTableEntries;
    for (UINTN i = 0; i < count; ++i) {
        if (memcmp(&entries[i].VendorGuid, &guid, sizeof(guid)) == 0)
            return entries[i].VendorTable;
    }
    return nullptr;
}

EFI_STATUS stub_install_config_table(const EFI_GUID& guid, void* table) {
    return stub_boot_services()->InstallConfigurationTable(&guid, table);
}

void stub_withdraw_config_table(const EFI_GUID& guid) {
    stub_boot_services()->InstallConfigurationTable(&guid, nullptr);
}

EFI_STATUS stub_locate_handles(const EFI_GUID& protocol, UINTN* size, EFI_HANDLE* handles) {
    return stub_boot_services()->LocateHandle(ByProtocol, &protocol, nullptr, size, handles);
}

EFI_STATUS stub_allocate_pool(EFI_MEMORY_TYPE type, UINTN size, void** block) {
    return stub_boot_services()->AllocatePool(type, size, block);
}

void stub_free_pool(void* block) {
    stub_boot_services()->FreePool(block);
}

EFI_STATUS stub_handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid, void** protocol) {
    return stub_boot_services()->HandleProtocol(handle, &guid, protocol);
}

EFI_STATUS stub_locate_protocol(const EFI_GUID& guid, void** protocol) {
    return stub_boot_services()->LocateProtocol(&guid, nullptr, protocol);
}
