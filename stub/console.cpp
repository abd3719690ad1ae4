#include "stub/console.h"

#include "stub/firmware.h"
#include "stub/options.h"
#include "stub/text/format.h"
#include "stub/text/unicode.h"

namespace {

constexpr char level_mark = '\001';
constexpr char continuation_mark = 'c'; // in place of a level: no filter and no prefix
constexpr int mark_length = 2;

constexpr uint32_t conversion_buffer_units = 130;
constexpr uint32_t most_pending_units = 125; // leaves room for one more character and the NUL
constexpr uint32_t message_buffer_size = 256;

// Writes the prefix that is due. Returns the format after its mark, or null for a hidden message.
const char* begin_message(const char* format) {
    const char mark = format[0] == level_mark ? format[1] : '\0';
    if (mark >= '0' && mark <= '0' + stub_level_debug) {
        if (mark - '0' >= stub_options.log_level)
            return nullptr;
        stub_output_text("EFI stub: ");
        return format + mark_length;
    }
    if (stub_options.log_level < 0)
        return nullptr;
    return mark == continuation_mark ? format + mark_length : format;
}

} // namespace

EFI_STATUS stub_output_utf16(const CHAR16* text) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = stub_system_table->ConOut;
    return console->OutputString(console, text);
}

void stub_output_text(const char* text) {
    CHAR16 units[conversion_buffer_units];
    uint32_t count = 0;
    while (*text != '\0') {
        if (*text == '\n')
            units[count++] = u'\r';
        const stub_character character = stub_decode_utf8(text);
        count += stub_encode_utf16(character.code_point, units + count);
        text += character.length;

        if (count > most_pending_units || *text == '\0') {
            units[count] = u'\0';
            stub_output_utf16(units);
            count = 0;
        }
    }
}

int32_t stub_print_message(const char* format, ...) {
    const char* text_format = begin_message(format);
    if (text_format == nullptr)
        return 0;

    char text[message_buffer_size];
    va_list arguments;
    va_start(arguments, format);
    const uint32_t length = stub_vsnprintf(text, sizeof(text), text_format, arguments);
    va_end(arguments);

    stub_output_text(text);
    if (length < sizeof(text))
        return static_cast<int32_t>(length);
    stub_output_text("[Message truncated]\n");
    return -1;
}
