#include "stub/graphics/framebuffer_info.h"

#include <string.h>

#include "stub/firmware.h"
#include "stub/graphics/pixel_format.h"

namespace {

constexpr EFI_GUID KELVO_FRAMEBUFFER_INFO_TABLE_GUID = {
    0xe03fc20a, 0x85dc, 0x406e, {0xb9, 0x0e, 0x4a, 0xb5, 0x02, 0x37, 0x1d, 0x95}};

EFI_PIXEL_BITMASK channel_masks(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info) {
    if (info.PixelFormat == PixelBitMask)
        return info.PixelInformation;
    if (info.PixelFormat == PixelRedGreenBlueReserved8BitPerColor)
        return {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};
    return {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
}

void fill_channels(stub_framebuffer_info_record* record, const EFI_PIXEL_BITMASK& masks) {
    stub_mask_to_field(masks.RedMask, &record->red_position, &record->red_size);
    stub_mask_to_field(masks.GreenMask, &record->green_position, &record->green_size);
    stub_mask_to_field(masks.BlueMask, &record->blue_position, &record->blue_size);
    stub_mask_to_field(masks.ReservedMask, &record->reserved_position, &record->reserved_size);
    record->depth = static_cast<uint16_t>(record->red_size + record->green_size +
                                          record->blue_size + record->reserved_size);
}

} // namespace

stub_framebuffer_info_record* stub_create_framebuffer_info() {
    stub_framebuffer_info_record* record = nullptr;
    if (stub_allocate_pool(EfiRuntimeServicesData, sizeof(*record), &record) != EFI_SUCCESS)
        return nullptr;
    memset(record, 0, sizeof(*record));
    if (stub_install_config_table(KELVO_FRAMEBUFFER_INFO_TABLE_GUID, record) != EFI_SUCCESS) {
        stub_free_pool(record);
        return nullptr;
    }
    return record;
}

void stub_fill_framebuffer_info(stub_framebuffer_info_record* record,
                                const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE& mode) {
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info = *mode.Info;
    record->video_type = stub_video_type_efi;
    record->width = static_cast<uint16_t>(info.HorizontalResolution);
    record->height = static_cast<uint16_t>(info.VerticalResolution);
    record->base = static_cast<uint32_t>(mode.FrameBufferBase);
    record->base_high = static_cast<uint32_t>(mode.FrameBufferBase >> 32);
    record->page_count = 1;
    fill_channels(record, channel_masks(info));
    record->line_length = static_cast<uint16_t>(info.PixelsPerScanLine * record->depth / 8);
    record->size = uint32_t{record->line_length} * record->height;
    record->capabilities =
        stub_fb_caps_firmware_values | (record->base_high != 0 ? stub_fb_caps_64bit_base : 0);
}

void stub_drop_framebuffer_info(stub_framebuffer_info_record* record) {
    if (record == nullptr)
        return;
    stub_withdraw_config_table(KELVO_FRAMEBUFFER_INFO_TABLE_GUID);
    stub_free_pool(record);
}
