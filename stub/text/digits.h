// The digits of an integer, without a division.
#pragma once

#include <stdint.h>

// The most that a 64-bit value takes: in octal.
constexpr uint32_t stub_max_digits = 22;

// Writes the digits backwards from `end`, where there is room for stub_max_digits, and returns the
// first. The base is 8, 10 or 16. The value 0 has no digits.
char* stub_emit_digits(char* end, uint64_t value, uint32_t base, bool lower_case);

// Writes a value below 10000, with leading zeros, into the four bytes before `end`.
void stub_emit_four_digits(char* end, uint32_t value);

// The same for the lowest four digits of any value. Returns the rest.
uint32_t stub_emit_digit_group(char* end, uint32_t value);
