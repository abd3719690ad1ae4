#include "stub/command_line.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/options.h"
#include "stub/text/ctype.h"
#include "stub/text/format.h"
#include "stub/text/unicode.h"

namespace {

bool is_ascii_white_space(CHAR16 unit) {
    return unit <= 0x7f && stub_is_white_space(static_cast<char>(unit));
}

// The bytes of UTF-8 to keep. Load options need not end in a NUL.
uint32_t measure(const CHAR16* text, uint32_t unit_count) {
    uint32_t length = 0;
    uint32_t cut = 0;
    bool in_quotes = false;
    for (uint32_t i = 0; i < unit_count && text[i] != u'\0' && text[i] != u'\n';) {
        if (stub_is_high_surrogate(text[i]) && i + 1 == unit_count)
            break;
        if (text[i] == u'"')
            in_quotes = !in_quotes;
        else if (!in_quotes && is_ascii_white_space(text[i]))
            cut = length;

        const stub_character character = stub_decode_utf16(text + i);
        i += character.length;
        length += stub_utf8_length(character.code_point);
        if (length > stub_command_line_max_length) {
            stub_print_message(STUB_ERROR "Command line is too long: truncated to %d bytes\n", cut);
            return cut;
        }
    }
    return length;
}

} // namespace

char* stub_get_command_line(const EFI_LOADED_IMAGE_PROTOCOL* image, int32_t* size) {
    const auto* options = static_cast<const CHAR16*>(image->LoadOptions);
    const uint32_t length =
        options != nullptr ? measure(options, image->LoadOptionsSize / sizeof(CHAR16)) : 0;

    char* command_line = nullptr;
    if (stub_allocate_pool(EfiLoaderData, length + 1, &command_line) != EFI_SUCCESS)
        return nullptr;
    stub_snprintf(command_line, length + 1, "%.*ls", length, options);
    *size = static_cast<int32_t>(length + 1);
    return command_line;
}

void stub_load_options_hook(const void** /*options*/, uint32_t* /*options_size*/) {}
