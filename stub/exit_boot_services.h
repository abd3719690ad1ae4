// The stub's last step under the firmware.
#pragma once

#include "stub/memory_map.h"

struct stub_exit_context {
    EFI_MEMORY_DESCRIPTOR* runtime_map; // stub_runtime_map: the list for SetVirtualAddressMap
    uint32_t* runtime_count;
    void* fdt;
    UINTN runtime_map_capacity; // in bytes
};

// Runs between a read of the memory map and the exit, so it must not allocate, free or print: the
// map key would go stale.
using stub_final_map_routine = EFI_STATUS (*)(const stub_memory_map_refs*,
                                              const stub_exit_context*);

// Assigns the virtual addresses and enters the map in the devicetree.
[[nodiscard]] EFI_STATUS stub_on_final_memory_map(const stub_memory_map_refs* refs,
                                                  const stub_exit_context* context);

// Reads the final memory map, runs the routine and exits; once more if the map changed meanwhile.
// `refs` has all six references. Once the exit has been tried, the map's block stays allocated.
[[nodiscard]] EFI_STATUS stub_leave_boot_services(EFI_HANDLE image_handle,
                                                  const stub_memory_map_refs* refs,
                                                  const stub_exit_context* context,
                                                  stub_final_map_routine routine);

// Builds the kernel's devicetree (see stub_build_devicetree), leaves boot services and sets the
// virtual address map. On failure boot services have not ended, and `*new_fdt` is unchanged.
[[nodiscard]] EFI_STATUS stub_build_fdt_and_exit(EFI_HANDLE image_handle, const void** new_fdt,
                                                 uint64_t initrd_addr, uint64_t initrd_size,
                                                 const char* command_line, const void* source_fdt,
                                                 uint32_t source_size);
