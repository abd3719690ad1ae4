#include "stub/memreserve.h"

#include "stub/console.h"
#include "stub/firmware.h"

constexpr EFI_GUID KELVO_MEMRESERVE_TABLE_GUID = {
    0x888eb0c6, 0x8ede, 0x4ff5, {0xa8, 0xf0, 0x9a, 0xee, 0x5c, 0xb9, 0x77, 0xc2}};

void stub_install_memreserve_table() {
    stub_memreserve_record* record = nullptr;
    if (stub_allocate_pool(EfiLoaderData, sizeof(*record), &record) != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Failed to allocate memreserve entry!\n");
        return;
    }
    *record = {.capacity = 0, .count = 0, .next = 0};
    if (stub_install_config_table(KELVO_MEMRESERVE_TABLE_GUID, record) != EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to install memreserve config table!\n");
}
