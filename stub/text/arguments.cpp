#include "stub/text/arguments.h"

#include "stub/text/ctype.h"
#include "stub/text/strings.h"

char* stub_skip_white_space(char* text) {
    while (stub_is_white_space(*text))
        ++text;
    return text;
}

char* stub_split_next_argument(char* text, char** name, char** value) {
    const bool opened_by_quote = *text == '"';
    char* const start = opened_by_quote ? text + 1 : text;

    char* equals = nullptr;
    char* end = start;
    for (bool in_quotes = opened_by_quote; *end != '\0'; ++end) {
        if (!in_quotes && stub_is_white_space(*end))
            break;
        if (*end == '=' && equals == nullptr && end != start)
            equals = end;
        else if (*end == '"')
            in_quotes = !in_quotes;
    }
    char* const next = stub_skip_white_space(end);

    const bool value_is_quoted = equals != nullptr && equals[1] == '"';
    if ((opened_by_quote || value_is_quoted) && end != start && end[-1] == '"')
        end[-1] = '\0';
    *end = '\0';

    *name = start;
    *value = nullptr;
    if (equals != nullptr) {
        *equals = '\0';
        *value = value_is_quoted ? equals + 2 : equals + 1;
    }
    return next;
}

bool stub_is_end_of_item(const char* position) {
    return *position == ',' || *position == '\0';
}

const char* stub_next_item(const char* position) {
    while (!stub_is_end_of_item(position))
        ++position;
    return *position == ',' ? position + 1 : position;
}

bool stub_option_list_has(const char* list, const char* word) {
    for (const char* item = list; *item != '\0'; item = stub_next_item(item)) {
        const char* rest = item;
        if (!stub_is_end_of_item(item) && stub_skip_prefix(&rest, word) &&
            stub_is_end_of_item(rest))
            return true;
    }
    return false;
}
