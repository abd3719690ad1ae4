// UTF-8, which the kernel speaks, and UTF-16, which the firmware speaks.
#pragma once

#include <stdint.h>

constexpr uint32_t stub_utf8_max_length = 4;

struct stub_character {
    uint32_t code_point;
    uint32_t length; // of its encoding, in bytes or in 16-bit units
};

bool stub_is_high_surrogate(char16_t unit);

// In bytes.
uint32_t stub_utf8_length(uint32_t code_point);

// Reads nothing past a NUL. A byte that begins no valid sequence stands for itself.
stub_character stub_decode_utf8(const char* text);

// Reads a second unit only after a high surrogate. An unpaired surrogate becomes U+FFFD.
stub_character stub_decode_utf16(const char16_t* text);

// These return the number of bytes or units written.
uint32_t stub_encode_utf8(uint32_t code_point, char* bytes);
uint32_t stub_encode_utf16(uint32_t code_point, char16_t* units);
