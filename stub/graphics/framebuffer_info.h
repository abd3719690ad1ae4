// The configuration table from which the kernel learns of its boot framebuffer.
#pragma once

#include "stub/uefi/graphics_output.h"

constexpr uint8_t stub_video_type_efi = 0x70;
constexpr uint32_t stub_fb_caps_firmware_values = 1U << 0; // they need no per-machine correction
constexpr uint32_t stub_fb_caps_64bit_base = 1U << 1;

struct [[gnu::packed]] stub_framebuffer_info_record {
    uint8_t text_mode_values[15];
    uint8_t video_type;
    uint8_t reserved_10[2];
    uint16_t width;
    uint16_t height;
    uint16_t depth; // the sum of the four channels' sizes
    uint32_t base;
    uint32_t size; // in bytes
    uint8_t reserved_20[4];
    uint16_t line_length; // in bytes
    uint8_t red_size, red_position;
    uint8_t green_size, green_position;
    uint8_t blue_size, blue_position;
    uint8_t reserved_size, reserved_position;
    uint8_t reserved_2e[4];
    uint16_t page_count;
    uint8_t reserved_34[2];
    uint32_t capabilities;
    uint32_t base_high;
    uint8_t reserved_3e[2];
};
static_assert(sizeof(stub_framebuffer_info_record) == 64);
static_assert(offsetof(stub_framebuffer_info_record, video_type) == 0x0f);
static_assert(offsetof(stub_framebuffer_info_record, width) == 0x12);
static_assert(offsetof(stub_framebuffer_info_record, base) == 0x18);
static_assert(offsetof(stub_framebuffer_info_record, line_length) == 0x24);
static_assert(offsetof(stub_framebuffer_info_record, red_size) == 0x26);
static_assert(offsetof(stub_framebuffer_info_record, page_count) == 0x32);
static_assert(offsetof(stub_framebuffer_info_record, capabilities) == 0x36);
static_assert(offsetof(stub_framebuffer_info_record, base_high) == 0x3a);

// Allocates the record and installs it, cleared. Null on failure.
stub_framebuffer_info_record* stub_create_framebuffer_info();

// Describes a usable mode in a cleared record.
void stub_fill_framebuffer_info(stub_framebuffer_info_record* record,
                                const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE& mode);

// Withdraws and frees the record, unless it is null.
void stub_drop_framebuffer_info(stub_framebuffer_info_record* record);
