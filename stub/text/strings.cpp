#include "stub/text/strings.h"

#include <stdint.h>
#include <string.h>

int stub_strncmp(const char* left, const char* right, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i])
            return static_cast<uint8_t>(left[i]) < static_cast<uint8_t>(right[i]) ? -1 : 1;
        if (left[i] == '\0')
            break;
    }
    return 0;
}

bool stub_has_prefix(const char* text, const char* prefix) {
    return stub_strncmp(text, prefix, strlen(prefix)) == 0;
}

bool stub_skip_prefix(const char** text, const char* prefix) {
    if (!stub_has_prefix(*text, prefix))
        return false;
    *text += strlen(prefix);
    return true;
}

const char* stub_strstr(const char* haystack, const char* needle) {
    const size_t haystack_length = strlen(haystack);
    const size_t needle_length = strlen(needle);
    for (size_t start = 0; start + needle_length <= haystack_length; ++start) {
        if (memcmp(haystack + start, needle, needle_length) == 0)
            return haystack + start;
    }
    return nullptr;
}
