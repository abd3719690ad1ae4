#include "stub/text/format.h"

#include <string.h>

#include "stub/text/ctype.h"
#include "stub/text/digits.h"
#include "stub/text/strings.h"
#include "stub/text/unicode.h"

namespace {

struct output {
    char* buffer;
    uint32_t size;
    uint32_t count; // bytes of text so far, stored or not
};

enum class length_modifier : uint8_t {
    none,
    hh,
    h,
    l,
    ll
};

struct directive {
    bool left_justify = false;
    bool plus_sign = false;
    bool space_sign = false;
    bool alternate_form = false;
    bool zero_fill = false;
    uint32_t width = 0;
    int32_t precision = -1; // negative: none
    length_modifier length = length_modifier::none;
    char conversion = '\0';
};

bool take_flag(char character, directive* field) {
    switch (character) {
    case '-':
        field->left_justify = true;
        return true;
    case '+':
        field->plus_sign = true;
        return true;
    case ' ':
        field->space_sign = true;
        return true;
    case '#':
        field->alternate_form = true;
        return true;
    case '0':
        field->zero_fill = true;
        return true;
    default:
        return false;
    }
}

length_modifier read_length(const char** format) {
    if (stub_skip_prefix(format, "hh"))
        return length_modifier::hh;
    if (stub_skip_prefix(format, "h"))
        return length_modifier::h;
    if (stub_skip_prefix(format, "ll"))
        return length_modifier::ll;
    return stub_skip_prefix(format, "l") ? length_modifier::l : length_modifier::none;
}

// From after the "%" to after the conversion character.
directive read_directive(const char** format, va_list* arguments) {
    directive field;
    while (take_flag(**format, &field))
        ++*format;

    const int32_t width = stub_read_format_number(format, arguments);
    field.left_justify |= width < 0;
    field.width = width < 0 ? 0 - static_cast<uint32_t>(width) : static_cast<uint32_t>(width);
    if (stub_skip_prefix(format, "."))
        field.precision = stub_read_format_number(format, arguments);
    if (field.left_justify || field.precision >= 0)
        field.zero_fill = false;

    field.length = read_length(format);
    field.conversion = *(*format)++;
    return field;
}

uint32_t precision_or(const directive& field, uint32_t fallback) {
    return field.precision >= 0 ? static_cast<uint32_t>(field.precision) : fallback;
}

void emit(output* out, char byte) {
    if (out->count < out->size)
        out->buffer[out->count] = byte;
    ++out->count;
}

void emit_bytes(output* out, const char* bytes, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
        emit(out, bytes[i]);
}

// Makes up the difference between `length` and `wanted`, if there is one.
void emit_fill(output* out, char fill, uint32_t length, uint32_t wanted) {
    for (; length < wanted; ++length)
        emit(out, fill);
}

void pad_before(output* out, const directive& field, uint32_t length) {
    if (!field.left_justify)
        emit_fill(out, ' ', length, field.width);
}

void pad_after(output* out, const directive& field, uint32_t length) {
    if (field.left_justify)
        emit_fill(out, ' ', length, field.width);
}

void emit_text_field(output* out, const directive& field, const char* text, uint32_t length) {
    pad_before(out, field, length);
    emit_bytes(out, text, length);
    pad_after(out, field, length);
}

// The text ends before a character of several bytes that would be cut.
void emit_whole_character(output* out, uint32_t code_point) {
    char bytes[stub_utf8_max_length];
    const uint32_t length = stub_encode_utf8(code_point, bytes);
    if (length == 1 || out->count + length < out->size) {
        emit_bytes(out, bytes, length);
        return;
    }
    emit(out, '\0');
    out->count += length - 1;
}

// Reads no unit that the budget has no room for, so a text with an exact budget needs no NUL.
void emit_utf16(output* out, const char16_t* text, uint32_t budget) {
    while (budget > 0 && *text != u'\0') {
        if (stub_is_high_surrogate(*text) && budget < stub_utf8_max_length)
            return;
        const stub_character character = stub_decode_utf16(text);
        const uint32_t length = stub_utf8_length(character.code_point);
        if (length > budget)
            return;
        emit_whole_character(out, character.code_point);
        budget -= length;
        text += character.length;
    }
}

void emit_utf16_field(output* out, const directive& field, const char16_t* text, uint32_t budget) {
    output measured = {};
    emit_utf16(&measured, text, budget);
    pad_before(out, field, measured.count);
    emit_utf16(out, text, budget);
    pad_after(out, field, measured.count);
}

void convert_character(output* out, const directive& field, int32_t argument) {
    if (field.length == length_modifier::l) {
        const char16_t text[] = {static_cast<char16_t>(argument), u'\0'};
        emit_utf16_field(out, field, text, INT32_MAX);
    } else {
        const auto byte = static_cast<char>(argument);
        emit_text_field(out, field, &byte, 1);
    }
}

void convert_string(output* out, const directive& field, const void* argument) {
    const uint32_t budget = precision_or(field, INT32_MAX);
    if (argument == nullptr) {
        constexpr uint32_t length = sizeof("(null)") - 1;
        emit_text_field(out, field, "(null)", budget >= length ? length : 0);
    } else if (field.length == length_modifier::l) {
        emit_utf16_field(out, field, static_cast<const char16_t*>(argument), budget);
    } else {
        const auto* text = static_cast<const char*>(argument);
        emit_text_field(out, field, text, static_cast<uint32_t>(strnlen(text, budget)));
    }
}

void emit_integer_field(output* out, const directive& field, const char* sign, uint64_t magnitude,
                        uint32_t base) {
    const bool lower_case = field.conversion != 'X';
    char scratch[stub_max_digits];
    char* const end = scratch + sizeof(scratch);
    const char* digits = stub_emit_digits(end, magnitude, base, lower_case);
    const auto significant = static_cast<uint32_t>(end - digits);

    constexpr uint32_t address_digits = 8;
    uint32_t digit_count = precision_or(field, field.conversion == 'p' ? address_digits : 1);
    if (digit_count < significant)
        digit_count = significant;
    if (field.alternate_form && base == 8 && digit_count == significant)
        ++digit_count;

    // Only decimal numbers have a sign.
    const bool has_base_prefix = field.alternate_form && base == 16 && digit_count > 0;
    const char* base_prefix = lower_case ? "0x" : "0X";
    const char* prefix = has_base_prefix ? base_prefix : sign;
    const auto prefix_length = static_cast<uint32_t>(strlen(prefix));
    if (field.zero_fill && prefix_length + digit_count < field.width)
        digit_count = field.width - prefix_length;

    pad_before(out, field, prefix_length + digit_count);
    emit_bytes(out, prefix, prefix_length);
    emit_fill(out, '0', significant, digit_count);
    emit_bytes(out, digits, significant);
    pad_after(out, field, prefix_length + digit_count);
}

// The next argument at its length's size, extended as the types given are: signed or unsigned.
template <typename Bits8, typename Bits16, typename Bits32, typename Bits64>
Bits64 read_integer(length_modifier length, va_list* arguments) {
    if (length == length_modifier::ll)
        return va_arg(*arguments, Bits64);
    const Bits32 slot = va_arg(*arguments, Bits32);
    if (length == length_modifier::hh)
        return static_cast<Bits8>(slot);
    return length == length_modifier::h ? static_cast<Bits16>(slot) : slot;
}

const char* sign_of(int64_t value, const directive& field) {
    if (value < 0)
        return "-";
    if (field.plus_sign)
        return "+";
    return field.space_sign ? " " : "";
}

void convert_signed(output* out, const directive& field, va_list* arguments) {
    const int64_t value = read_integer<int8_t, int16_t, int32_t, int64_t>(field.length, arguments);
    const auto bits = static_cast<uint64_t>(value);
    emit_integer_field(out, field, sign_of(value, field), value < 0 ? 0 - bits : bits, 10);
}

void convert_unsigned(output* out, const directive& field, va_list* arguments, uint32_t base) {
    const auto value = read_integer<uint8_t, uint16_t, uint32_t, uint64_t>(field.length, arguments);
    emit_integer_field(out, field, "", value, base);
}

// False for an unrecognised conversion.
bool convert(output* out, const directive& field, va_list* arguments) {
    switch (field.conversion) {
    case 'c':
        convert_character(out, field, va_arg(*arguments, int32_t));
        return true;
    case 's':
        convert_string(out, field, va_arg(*arguments, const void*));
        return true;
    case 'p':
        emit_integer_field(out, field, "", reinterpret_cast<uintptr_t>(va_arg(*arguments, void*)),
                           16);
        return true;
    case 'd':
    case 'i':
        convert_signed(out, field, arguments);
        return true;
    case 'u':
        convert_unsigned(out, field, arguments, 10);
        return true;
    case 'o':
        convert_unsigned(out, field, arguments, 8);
        return true;
    case 'x':
    case 'X':
        convert_unsigned(out, field, arguments, 16);
        return true;
    default:
        return false;
    }
}

void emit_formatted(output* out, const char* format, va_list* arguments) {
    while (*format != '\0') {
        const char byte = *format++;
        if (byte != '%' || stub_skip_prefix(&format, "%"))
            emit(out, byte);
        else if (!convert(out, read_directive(&format, arguments), arguments))
            return;
    }
}

} // namespace

int32_t stub_read_format_number(const char** format, va_list* arguments) {
    if (stub_skip_prefix(format, "*"))
        return va_arg(*arguments, int32_t);
    uint32_t number = 0;
    for (; stub_is_digit(**format); ++*format)
        number = number * 10 + static_cast<uint32_t>(**format - '0');
    return static_cast<int32_t>(number);
}

uint32_t stub_vsnprintf(char* buffer, uint32_t size, const char* format, va_list arguments) {
    output out = {buffer, size, 0};
    va_list remaining; // a parameter of this type may be no true va_list, so its address is no use
    va_copy(remaining, arguments);
    emit_formatted(&out, format, &remaining);
    va_end(remaining);

    if (size > 0)
        buffer[out.count < size ? out.count : size - 1] = '\0';
    return out.count;
}

uint32_t stub_snprintf(char* buffer, uint32_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const uint32_t length = stub_vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}
