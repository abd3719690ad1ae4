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
