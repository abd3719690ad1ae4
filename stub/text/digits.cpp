#include "stub/text/digits.h"

namespace {

// Multiplying by the rounded-up reciprocal is exact for every 32-bit value. Optimising for size,
// the compiler would call a division routine.
uint32_t divide_by_10(uint32_t value) {
    return static_cast<uint32_t>(value * ((uint64_t{1} << 35) / 10 + 1) >> 35);
}

uint32_t divide_by_10000(uint32_t value) {
    return static_cast<uint32_t>(value * ((uint64_t{1} << 45) / 10000 + 1) >> 45);
}

// Adds up the value's 16-bit parts in base 10000, in which their place values are:
//   2^16 =           6 5536
//   2^32 =     42 9496 7296
//   2^48 = 281 4749 7671 0656
// No sum exceeds 32 bits.
char* emit_decimal(char* end, uint64_t value) {
    const uint32_t a0 = static_cast<uint16_t>(value);
    const uint32_t a1 = static_cast<uint16_t>(value >> 16);
    const uint32_t a2 = static_cast<uint16_t>(value >> 32);
    const uint32_t a3 = static_cast<uint16_t>(value >> 48);

    uint32_t carry = stub_emit_digit_group(end, a0 + 5536 * a1 + 7296 * a2 + 656 * a3);
    carry = stub_emit_digit_group(end - 4, carry + 6 * a1 + 9496 * a2 + 7671 * a3);
    carry = stub_emit_digit_group(end - 8, carry + 42 * a2 + 4749 * a3);
    carry = stub_emit_digit_group(end - 12, carry + 281 * a3);
    stub_emit_four_digits(end - 16, carry);

    char* first = end - 20;
    while (first != end && *first == '0')
        ++first;
    return first;
}

} // namespace

void stub_emit_four_digits(char* end, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        const uint32_t rest = divide_by_10(value);
        *--end = static_cast<char>('0' + value - rest * 10);
        value = rest;
    }
}

uint32_t stub_emit_digit_group(char* end, uint32_t value) {
    const uint32_t rest = divide_by_10000(value);
    stub_emit_four_digits(end, value - rest * 10000);
    return rest;
}

char* stub_emit_digits(char* end, uint64_t value, uint32_t base, bool lower_case) {
    if (base == 10)
        return emit_decimal(end, value);

    const int bits_per_digit = base == 16 ? 4 : 3;
    const int case_bit = lower_case ? 'a' ^ 'A' : 0; // set in every decimal digit already
    for (; value != 0; value >>= bits_per_digit)
        *--end = static_cast<char>("0123456789ABCDEF"[value & (base - 1)] | case_bit);
    return end;
}
