// Reading the firmware's memory map.
#pragma once

#include "stub/uefi/memory.h"

// The caller's variables that a read fills. Sizes are in bytes.
struct stub_memory_map_refs {
    EFI_MEMORY_DESCRIPTOR** map;
    UINTN* map_size;
    UINTN* desc_size;   // from one descriptor to the next
    uint32_t* desc_ver; // may be null
    UINTN* key;         // may be null
    UINTN* buff_size;
};

// Reads the map into a new pool block, with room for at least 8 more descriptors. On success the
// caller owns the block.
[[nodiscard]] EFI_STATUS stub_fetch_memory_map(const stub_memory_map_refs* refs);

// Reads the map again into the same block, allocating nothing. Needs all six references.
[[nodiscard]] EFI_STATUS stub_refetch_memory_map(const stub_memory_map_refs* refs);

inline EFI_MEMORY_DESCRIPTOR* stub_descriptor_at(EFI_MEMORY_DESCRIPTOR* map, UINTN byte_offset) {
    return reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(reinterpret_cast<uint8_t*>(map) + byte_offset);
}
