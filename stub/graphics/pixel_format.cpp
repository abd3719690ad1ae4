#include "stub/graphics/pixel_format.h"

uint8_t stub_pixel_depth(EFI_GRAPHICS_PIXEL_FORMAT format, EFI_PIXEL_BITMASK masks) {
    if (format != PixelBitMask)
        return 32;
    uint8_t position = 0;
    uint8_t span = 0;
    stub_mask_to_field(masks.RedMask | masks.GreenMask | masks.BlueMask | masks.ReservedMask,
                       &position, &span);
    return span;
}

void stub_mask_to_field(uint32_t mask, uint8_t* position, uint8_t* size) {
    *position = 0;
    *size = 0;
    for (; mask != 0 && (mask & 1) == 0; mask >>= 1)
        ++*position;
    for (; mask != 0; mask >>= 1)
        ++*size;
}
