// The initial RAM disk, from whoever offers it on the kernel's vendor-media device path.
#pragma once

#include "stub/uefi/loaded_image.h"

// The highest address at which a kernel that runs at `run_address` can use the disk.
uint32_t stub_initrd_limit(uint32_t run_address);

// Loads the disk into pages below `hard_limit`, which the caller then owns. When none is offered,
// succeeds with 0 and 0. On failure nothing is held and the results are unchanged. The image and
// the soft limit play no part.
[[nodiscard]] EFI_STATUS stub_load_initrd(const EFI_LOADED_IMAGE_PROTOCOL* image, uint32_t* address,
                                          uint32_t* size, uint32_t soft_limit, uint32_t hard_limit);
