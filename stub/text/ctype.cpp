#include "stub/text/ctype.h"

namespace {

consteval stub_ctype_classes classify_all_bytes() {
    struct range {
        int last; // it begins after the range before it
        int classes;
    };
    constexpr range ranges[] = {
        {0x08, stub_ctype_control},
        {0x0d, stub_ctype_control | stub_ctype_white_space},
        {0x1f, stub_ctype_control},
        {' ', stub_ctype_white_space | stub_ctype_hard_space},
        {'/', stub_ctype_punctuation},
        {'9', stub_ctype_digit},
        {'@', stub_ctype_punctuation},
        {'F', stub_ctype_upper | stub_ctype_hex_letter},
        {'Z', stub_ctype_upper},
        {'`', stub_ctype_punctuation},
        {'f', stub_ctype_lower | stub_ctype_hex_letter},
        {'z', stub_ctype_lower},
        {'~', stub_ctype_punctuation},
        {0x7f, stub_ctype_control},
        {0x9f, 0},
        {0xa0, stub_ctype_white_space | stub_ctype_hard_space},
        {0xbf, stub_ctype_punctuation},
        {0xd6, stub_ctype_upper},
        {0xd7, stub_ctype_punctuation},
        {0xde, stub_ctype_upper},
        {0xf6, stub_ctype_lower},
        {0xf7, stub_ctype_punctuation},
        {0xff, stub_ctype_lower},
    };

    stub_ctype_classes table = {};
    int byte = 0;
    for (const auto [last, classes] : ranges) {
        for (; byte <= last; ++byte)
            table.of_byte[byte] = static_cast<uint8_t>(classes);
    }
    return table;
}

} // namespace

constinit const stub_ctype_classes stub_ctype_table = classify_all_bytes();
