// Files that the load options name, from the volume that the image came from.
#pragma once

#include "stub/uefi/loaded_image.h"

// Loads every file whose name follows the text `option` (of `option_size` bytes), back to back,
// into pages that the caller then owns: below `soft_limit` if there is room, else below
// `hard_limit`. Without any bytes the results are 0 and 0. On failure, which is reported, nothing
// is held and the results are unchanged.
[[nodiscard]] EFI_STATUS stub_load_files_from_cmdline(const EFI_LOADED_IMAGE_PROTOCOL* image,
                                                      const CHAR16* option, uint32_t option_size,
                                                      uint32_t soft_limit, uint32_t hard_limit,
                                                      uint32_t* address, uint32_t* size);
