#include "stub/graphics/video_request.h"

#include "stub/text/arguments.h"
#include "stub/text/ctype.h"
#include "stub/text/numbers.h"
#include "stub/text/strings.h"
#include "stub/uefi/graphics_output.h"

stub_video_request_values stub_video_request;

namespace {

// Each of these moves `*text` past what it reads, and fails for text of another form.

bool read_decimal(const char** text, uint32_t* value) {
    if (!stub_is_digit(**text))
        return false;
    *value = static_cast<uint32_t>(stub_parse_ull(*text, text, 10));
    return true;
}

bool read_pixel_suffix(const char** text, stub_video_request_values* request) {
    uint32_t depth = stub_video_any_depth;
    if (stub_skip_prefix(text, "-rgb"))
        request->pixel_format = PixelRedGreenBlueReserved8BitPerColor;
    else if (stub_skip_prefix(text, "-bgr"))
        request->pixel_format = PixelBlueGreenRedReserved8BitPerColor;
    else if (!stub_skip_prefix(text, "-") || read_decimal(text, &depth))
        request->pixel_format = stub_video_any_format;
    else
        return false;
    request->depth = static_cast<uint8_t>(depth);
    return true;
}

bool read_item(const char** text, stub_video_request_values* request) {
    if (stub_skip_prefix(text, "mode=")) {
        request->kind = stub_video_mode_number;
        request->mode_or_width = static_cast<uint32_t>(stub_parse_ull(*text, text, 0));
    } else if (stub_skip_prefix(text, "auto")) {
        request->kind = stub_video_auto;
    } else if (stub_skip_prefix(text, "list")) {
        request->kind = stub_video_list;
    } else {
        request->kind = stub_video_resolution;
        return read_decimal(text, &request->mode_or_width) && stub_skip_prefix(text, "x") &&
               read_decimal(text, &request->height) && read_pixel_suffix(text, request);
    }
    return true;
}

} // namespace

void stub_parse_video_option(const char* text) {
    for (; *text != '\0'; text = stub_next_item(text)) {
        stub_video_request_values request = stub_video_request;
        if (read_item(&text, &request) && stub_is_end_of_item(text))
            stub_video_request = request;
    }
}
