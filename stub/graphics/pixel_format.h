#pragma once

#include "stub/uefi/graphics_output.h"

// Whether the mode has a framebuffer that a kernel can write to.
inline bool stub_is_usable_mode(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info) {
    return info.PixelFormat <= PixelBitMask;
}

// Bits per pixel. For PixelBitMask, from the lowest bit of any mask to the highest, gaps included.
uint8_t stub_pixel_depth(EFI_GRAPHICS_PIXEL_FORMAT format, EFI_PIXEL_BITMASK masks);

// The lowest set bit, and the span from there to the highest. Both 0 for a mask of 0.
void stub_mask_to_field(uint32_t mask, uint8_t* position, uint8_t* size);
