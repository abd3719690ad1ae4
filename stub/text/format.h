// A bounded formatter for the usual "%" directives: flags, width, precision, the lengths hh, h, l
// and ll, and the conversions c, s, p, d, i, u, o, x and X. An integer of length l has 32 bits.
// "%ls" and "%lc" take UTF-16 and write UTF-8: whole characters only, with the precision counting
// bytes. Any other conversion ends the text.
#pragma once

#include <stdarg.h>
#include <stdint.h>

// Writes at most `size` bytes, ending in a NUL unless `size` is 0. Returns the length of the whole
// text, which is `size` or more when it was cut.
uint32_t stub_vsnprintf(char* buffer, uint32_t size, const char* format, va_list arguments);
uint32_t stub_snprintf(char* buffer, uint32_t size, const char* format, ...);

// Reads a width or a precision, as digits or as "*" for the next argument. 0 when there is neither.
int32_t stub_read_format_number(const char** format, va_list* arguments);
