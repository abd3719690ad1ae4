// The devicetree that the kernel receives.
#pragma once

#include "stub/memory_map.h"

// What goes into /chosen besides the firmware's system table and memory map.
struct stub_chosen_properties {
    const char* command_line; // null or empty: the source's "bootargs" stays
    uint64_t initrd_addr;
    uint64_t initrd_size; // 0: the source's initrd properties stay
};

// Builds a packed tree in `buffer`: a copy of `source`, or an empty tree when that is null, without
// memory reservations and with /chosen filled. The memory-map properties hold all ones. A
// `source_size` of 0 means that the size is not known. Fails for a source with a damaged structure.
[[nodiscard]] bool stub_build_devicetree(void* buffer, uint32_t buffer_size, const void* source,
                                         uint32_t source_size,
                                         const stub_chosen_properties& chosen);

// Overwrites the memory-map properties in place. Calls no firmware.
[[nodiscard]] bool stub_patch_memory_map(void* fdt, const stub_memory_map_refs* refs);
