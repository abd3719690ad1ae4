// The devicetree that the kernel's is made from.
#pragma once

#include "stub/uefi/loaded_image.h"

struct stub_source_devicetree {
    const void* fdt; // null: the kernel's tree starts empty
    uint32_t size;
    bool from_files; // in pages of the stub's own, and not in the firmware's memory
};

// The firmware's tree, or null when it has none or its header is invalid. `*size` changes only
// when there is one.
const void* stub_fdt_from_config_table(uint32_t* size);

// Takes the "dtb=" files when Secure Boot allows it, else the firmware's tree, else none. Fails
// only for a file that cannot be loaded.
[[nodiscard]] EFI_STATUS stub_find_source_devicetree(const EFI_LOADED_IMAGE_PROTOCOL* image,
                                                     const char* command_line,
                                                     stub_source_devicetree* source);

void stub_release_source_devicetree(const stub_source_devicetree& source);
