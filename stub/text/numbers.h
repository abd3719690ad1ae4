// Reading numbers from text. None of these skips white space or notices an overflow. Where `end` is
// not null, it receives the first byte that was not used.
#pragma once

#include <stdint.h>

// Base 0 means 16 after "0x", 8 after any other leading "0", and otherwise 10.
uint64_t stub_parse_ull(const char* text, const char** end, uint32_t base);

// The same after an optional "-", cut to 32 bits.
int32_t stub_parse_long(const char* text, const char** end, uint32_t base);

// A number in base 0, scaled by an optional K, M, G, T, P or E in either case.
uint64_t stub_parse_size(const char* text, const char** end);

enum stub_int_item_result : int32_t {
    stub_int_item_none = 0,
    stub_int_item_last = 1,
    stub_int_item_before_comma = 2, // the cursor has passed the comma
    stub_int_item_before_dash = 3,  // the cursor stands on the dash
};

// Reads one signed integer in base 0 and moves the cursor. `*cursor` and `value` may be null.
stub_int_item_result stub_parse_int_item(const char** cursor, int32_t* value);

// Reads a list like "1,3-5" into values[1] and on, and the count into values[0]. `capacity`
// includes values[0]; with 0 the integers are only counted. Returns where the reading stopped.
const char* stub_parse_int_list(const char* text, uint32_t capacity, int32_t* values);
