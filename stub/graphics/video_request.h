// What the option "video=efifb:" asks for.
#pragma once

#include <stdint.h>

enum stub_video_kind : uint32_t {
    stub_video_none = 0,
    stub_video_mode_number = 1, // mode=N
    stub_video_resolution = 2,  // WIDTHxHEIGHT, then perhaps -rgb, -bgr or -DEPTH
    stub_video_auto = 3,        // auto
    stub_video_list = 4,        // list
};

constexpr int32_t stub_video_any_format = -1;
constexpr uint8_t stub_video_any_depth = 0;

struct stub_video_request_values {
    stub_video_kind kind;
    uint32_t mode_or_width;
    uint32_t height;      // this and the rest for stub_video_resolution only
    int32_t pixel_format; // an EFI_GRAPHICS_PIXEL_FORMAT, or stub_video_any_format
    uint8_t depth;
};

extern stub_video_request_values stub_video_request;

// Reads a comma-separated list. Its last valid item wins; invalid ones change nothing.
void stub_parse_video_option(const char* text);
