// Where the kernel will run.
#pragma once

#include "stub/uefi/base.h"

// Takes pages from the first free region of the memory map, in the firmware's order, that can hold
// them below 4 GiB, aligned and not below `minimum`. `*address` changes on success only.
[[nodiscard]] EFI_STATUS stub_alloc_lowest_fit(uint32_t size, uint32_t alignment, uint32_t* address,
                                               uint32_t minimum);

// Reserves 32 MiB, which the caller then owns, from 20 KiB below the kernel's run address.
// `*image_addr` is that address; `*image_size` is 0, since the kernel has no pages besides these.
// The results change on success only.
[[nodiscard]] EFI_STATUS stub_reserve_kernel_region(uint32_t* image_addr, uint32_t* image_size,
                                                    uint32_t* reserve_addr, uint32_t* reserve_size);

// Copies an image into `alloc_size` bytes of new pages, at `preferred_addr` if possible, and points
// `*image_addr` at them. The old copy stays.
[[nodiscard]] EFI_STATUS stub_move_image(uint32_t* image_addr, uint32_t image_size,
                                         uint32_t alloc_size, uint32_t preferred_addr,
                                         uint32_t alignment, uint32_t minimum);
