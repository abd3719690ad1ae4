#include "stub/text/numbers.h"

#include "stub/text/ctype.h"

namespace {

constexpr uint32_t not_a_digit = UINT32_MAX;

// For letters only.
char to_lower_case(char letter) {
    return static_cast<char>(letter | ('a' ^ 'A'));
}

uint32_t digit_value(char character) {
    if (!stub_has_ctype(character, stub_ctype_digit | stub_ctype_hex_letter))
        return not_a_digit;
    return static_cast<uint32_t>(stub_is_digit(character) ? character - '0'
                                                          : to_lower_case(character) - 'a' + 10);
}

bool has_hex_prefix(const char* text) {
    return text[0] == '0' && to_lower_case(text[1]) == 'x';
}

uint32_t detect_base(const char* text) {
    if (has_hex_prefix(text) && digit_value(text[2]) != not_a_digit)
        return 16;
    return text[0] == '0' ? 8 : 10;
}

// One item of a list: an integer, or two joined by a dash. A bad range leaves the cursor on it.
stub_int_item_result parse_range(const char** cursor, int32_t* first, int32_t* last) {
    const stub_int_item_result result = stub_parse_int_item(cursor, first);
    *last = *first;
    if (result != stub_int_item_before_dash)
        return result;

    const char* after_dash = *cursor + 1;
    const stub_int_item_result end_result = stub_parse_int_item(&after_dash, last);
    if (end_result == stub_int_item_none || *last < *first)
        return stub_int_item_none;
    *cursor = after_dash;
    return end_result;
}

} // namespace

uint64_t stub_parse_ull(const char* text, const char** end, uint32_t base) {
    if (base == 0)
        base = detect_base(text);
    if (base == 16 && has_hex_prefix(text))
        text += 2;

    uint64_t value = 0;
    for (; digit_value(*text) < base; ++text)
        value = value * base + digit_value(*text);
    if (end != nullptr)
        *end = text;
    return value;
}

int32_t stub_parse_long(const char* text, const char** end, uint32_t base) {
    const bool negative = *text == '-';
    const uint64_t magnitude = stub_parse_ull(negative ? text + 1 : text, end, base);
    return static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
}

uint64_t stub_parse_size(const char* text, const char** end) {
    constexpr char suffixes[] = "kmgtpe";
    const char* rest = nullptr;
    uint64_t value = stub_parse_ull(text, &rest, 0);
    for (int i = 0; suffixes[i] != '\0'; ++i) {
        if (to_lower_case(*rest) == suffixes[i]) {
            value <<= 10 * (i + 1);
            ++rest;
            break;
        }
    }
    if (end != nullptr)
        *end = rest;
    return value;
}

stub_int_item_result stub_parse_int_item(const char** cursor, int32_t* value) {
    const char* text = *cursor;
    if (text == nullptr || !stub_is_digit(*text == '-' ? text[1] : text[0]))
        return stub_int_item_none;

    const int32_t number = stub_parse_long(text, cursor, 0);
    if (value != nullptr)
        *value = number;
    if (**cursor != ',')
        return **cursor == '-' ? stub_int_item_before_dash : stub_int_item_last;
    ++*cursor;
    return stub_int_item_before_comma;
}

const char* stub_parse_int_list(const char* text, uint32_t capacity, int32_t* values) {
    const uint32_t most = capacity == 0 ? INT32_MAX : capacity - 1;
    uint32_t count = 0;
    stub_int_item_result result = stub_int_item_before_comma;
    while (result == stub_int_item_before_comma && count < most) {
        int32_t first = 0;
        int32_t last = 0;
        result = parse_range(&text, &first, &last);
        if (result == stub_int_item_none)
            break;
        for (int64_t number = first; number <= last && count < most; ++number) {
            ++count;
            if (capacity != 0)
                values[count] = static_cast<int32_t>(number);
        }
    }
    values[0] = static_cast<int32_t>(count);
    return text;
}
