#include "stub/runtime_map.h"

#include <string.h>

#include "stub/firmware.h"
#include "stub/memory_map.h"
#include "stub/options.h"
#include "stub/pages.h"
#include "stub/uefi/configuration_tables.h"

uint64_t stub_runtime_va_base = 0x20000000;
bool stub_identity_runtime_map;

namespace {

// Virtual and physical addresses agree modulo these, so the kernel can map with large pages.
constexpr uint64_t frame_alignment = 0x10000;
constexpr uint64_t block_alignment = 0x200000;

template <typename Action>
void for_each_runtime_region(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size,
                             Action action) {
    for (UINTN offset = 0; offset < map_size; offset += desc_size) {
        EFI_MEMORY_DESCRIPTOR* region = stub_descriptor_at(map, offset);
        if ((region->Attribute & EFI_MEMORY_RUNTIME) != 0)
            action(region);
    }
}

uint64_t take_virtual_range(const EFI_MEMORY_DESCRIPTOR& region, uint64_t* next_free) {
    const uint64_t offset_in_frame = region.PhysicalStart % frame_alignment;
    const uint64_t size = offset_in_frame + region.NumberOfPages * EFI_PAGE_SIZE;
    const bool spans_block = region.PhysicalStart % block_alignment == 0 && size >= block_alignment;
    const uint64_t start =
        stub_align_up(*next_free, spans_block ? block_alignment : frame_alignment);
    *next_free = start + size;
    return start + offset_in_frame;
}

} // namespace

void stub_read_runtime_properties() {
    // Such firmware splits a runtime image into code and data regions that must stay together.
    const auto* properties =
        static_cast<const EFI_PROPERTIES_TABLE*>(stub_find_config_table(EFI_PROPERTIES_TABLE_GUID));
    stub_identity_runtime_map =
        properties != nullptr &&
        (properties->MemoryProtectionAttribute &
         EFI_PROPERTIES_RUNTIME_MEMORY_PROTECTION_NON_EXECUTABLE_PE_DATA) != 0;

    const auto* runtime = static_cast<const EFI_RT_PROPERTIES_TABLE*>(
        stub_find_config_table(EFI_RT_PROPERTIES_TABLE_GUID));
    if (runtime != nullptr &&
        (runtime->RuntimeServicesSupported & EFI_RT_SUPPORTED_SET_VIRTUAL_ADDRESS_MAP) == 0)
        stub_options.novamap = true;
}

UINTN stub_runtime_map_size(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size) {
    UINTN size = 0;
    for_each_runtime_region(map, map_size, desc_size,
                            [&](EFI_MEMORY_DESCRIPTOR* /*region*/) { size += desc_size; });
    return stub_options.novamap ? 0 : size;
}

void stub_build_runtime_map(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size,
                            EFI_MEMORY_DESCRIPTOR* output, uint32_t* count) {
    uint64_t next_free = stub_runtime_va_base;
    for_each_runtime_region(map, map_size, desc_size, [&](EFI_MEMORY_DESCRIPTOR* region) {
        region->VirtualStart = region->PhysicalStart;
        if (stub_options.novamap)
            return;
        if (!stub_identity_runtime_map)
            region->VirtualStart = take_virtual_range(*region, &next_free);
        memcpy(output, region, desc_size);
        output = stub_descriptor_at(output, desc_size);
        ++*count;
    });
}

void stub_clear_virtual_addresses(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size) {
    for_each_runtime_region(map, map_size, desc_size,
                            [](EFI_MEMORY_DESCRIPTOR* region) { region->VirtualStart = 0; });
}
