// Comparing and searching NUL-terminated 8-bit text.
#pragma once

#include <stddef.h>

// Compares at most `count` bytes as unsigned values. Returns -1, 0 or 1.
int stub_strncmp(const char* left, const char* right, size_t count);

bool stub_has_prefix(const char* text, const char* prefix);

// Moves `*text` past the prefix, if it begins with it.
bool stub_skip_prefix(const char** text, const char* prefix);

// The first occurrence, or null.
const char* stub_strstr(const char* haystack, const char* needle);
