#include "stub/text/unicode.h"

namespace {

constexpr uint32_t replacement_character = 0xfffd;
constexpr uint32_t first_supplementary = 0x10000;
constexpr uint32_t last_code_point = 0x10ffff;

constexpr uint32_t high_surrogate = 0xd800;
constexpr uint32_t low_surrogate = 0xdc00;
constexpr uint32_t surrogate_bits = 10;
constexpr uint32_t surrogate_mask = (1U << surrogate_bits) - 1;

constexpr uint32_t continuation_byte = 0x80;
constexpr uint32_t continuation_bits = 6;
constexpr uint32_t continuation_mask = (1U << continuation_bits) - 1;

bool is_low_surrogate(char16_t unit) {
    return (unit & ~surrogate_mask) == low_surrogate;
}

bool is_surrogate(uint32_t code_point) {
    return code_point >= high_surrogate && code_point <= low_surrogate + surrogate_mask;
}

uint32_t count_leading_ones(uint8_t byte) {
    uint32_t count = 0;
    while (((byte << count) & 0x80) != 0)
        ++count;
    return count;
}

} // namespace

bool stub_is_high_surrogate(char16_t unit) {
    return (unit & ~surrogate_mask) == high_surrogate;
}

uint32_t stub_utf8_length(uint32_t code_point) {
    if (code_point < 0x80)
        return 1;
    if (code_point < 0x800)
        return 2;
    return code_point < first_supplementary ? 3 : 4;
}

stub_character stub_decode_utf8(const char* text) {
    const auto first = static_cast<uint8_t>(text[0]);
    const stub_character single_byte = {first, 1};
    const uint32_t length = count_leading_ones(first);
    if (length < 2 || length > stub_utf8_max_length)
        return single_byte;

    uint32_t code_point = first & (0x7fU >> length);
    for (uint32_t i = 1; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if ((byte & ~continuation_mask) != continuation_byte)
            return single_byte;
        code_point = code_point << continuation_bits | (byte & continuation_mask);
    }
    if (code_point > last_code_point || is_surrogate(code_point) ||
        stub_utf8_length(code_point) != length)
        return single_byte;
    return {code_point, length};
}

stub_character stub_decode_utf16(const char16_t* text) {
    if (!is_surrogate(text[0]))
        return {text[0], 1};
    if (!stub_is_high_surrogate(text[0]) || !is_low_surrogate(text[1]))
        return {replacement_character, 1};
    const uint32_t offset =
        (text[0] & surrogate_mask) << surrogate_bits | (text[1] & surrogate_mask);
    return {first_supplementary + offset, 2};
}

uint32_t stub_encode_utf8(uint32_t code_point, char* bytes) {
    const uint32_t length = stub_utf8_length(code_point);
    for (uint32_t i = length - 1; i > 0; --i) {
        bytes[i] = static_cast<char>(continuation_byte | (code_point & continuation_mask));
        code_point >>= continuation_bits;
    }
    const uint32_t leading_ones = length > 1 ? ~(0xffU >> length) : 0;
    bytes[0] = static_cast<char>(leading_ones | code_point);
    return length;
}

uint32_t stub_encode_utf16(uint32_t code_point, char16_t* units) {
    if (code_point < first_supplementary) {
        units[0] = static_cast<char16_t>(code_point);
        return 1;
    }
    const uint32_t offset = code_point - first_supplementary;
    units[0] = static_cast<char16_t>(high_surrogate | offset >> surrogate_bits);
    units[1] = static_cast<char16_t>(low_surrogate | (offset & surrogate_mask));
    return 2;
}
