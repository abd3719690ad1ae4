// Virtual addresses for the regions that the firmware's runtime services keep.
#pragma once

#include "stub/uefi/memory.h"

// The lowest virtual address that is given out.
extern uint64_t stub_runtime_va_base;

// Set when runtime regions must keep their physical addresses.
extern bool stub_identity_runtime_map;

// Sets stub_identity_runtime_map and stub_options.novamap as the firmware's properties tables ask.
void stub_read_runtime_properties();

// The bytes that stub_build_runtime_map would append.
UINTN stub_runtime_map_size(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size);

// Writes VirtualStart into each runtime descriptor of the map. Unless stub_options.novamap is set,
// also appends a copy of each at `output` and adds them to `*count`. Calls no firmware.
void stub_build_runtime_map(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size,
                            EFI_MEMORY_DESCRIPTOR* output, uint32_t* count);

// Tells the kernel that the firmware did not take the virtual addresses.
void stub_clear_virtual_addresses(EFI_MEMORY_DESCRIPTOR* map, UINTN map_size, UINTN desc_size);
