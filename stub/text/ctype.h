// The character classes of ISO 8859-1.
#pragma once

#include <stdint.h>

enum stub_ctype : uint8_t {
    stub_ctype_upper = 0x01,
    stub_ctype_lower = 0x02,
    stub_ctype_digit = 0x04,
    stub_ctype_control = 0x08,
    stub_ctype_punctuation = 0x10,
    stub_ctype_white_space = 0x20,
    stub_ctype_hex_letter = 0x40,
    stub_ctype_hard_space = 0x80,
};

struct stub_ctype_classes {
    uint8_t of_byte[256];
};

extern const stub_ctype_classes stub_ctype_table;

inline bool stub_has_ctype(char character, uint8_t classes) {
    return (stub_ctype_table.of_byte[static_cast<uint8_t>(character)] & classes) != 0;
}

// True for the byte 0xa0 too, even inside a UTF-8 character.
inline bool stub_is_white_space(char character) {
    return stub_has_ctype(character, stub_ctype_white_space);
}

inline bool stub_is_digit(char character) {
    return character >= '0' && character <= '9';
}
