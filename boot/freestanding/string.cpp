#include <stdint.h>
#include <string.h>

void* memcpy(void* destination, const void* source, size_t size) {
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    for (size_t i = 0; i < size; ++i)
        to[i] = from[i];
    return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
    // This memcpy runs upwards, which is right for an overlap in this direction.
    if (reinterpret_cast<uintptr_t>(destination) <= reinterpret_cast<uintptr_t>(source))
        return memcpy(destination, source, size);

    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    for (size_t i = size; i > 0; --i)
        to[i - 1] = from[i - 1];
    return destination;
}

void* memset(void* destination, int value, size_t size) {
    auto* to = static_cast<uint8_t*>(destination);
    for (size_t i = 0; i < size; ++i)
        to[i] = static_cast<uint8_t>(value);
    return destination;
}

int memcmp(const void* left, const void* right, size_t size) {
    const auto* a = static_cast<const uint8_t*>(left);
    const auto* b = static_cast<const uint8_t*>(right);
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return a[i] - b[i];
    }
    return 0;
}

void* memchr(const void* memory, int value, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(memory);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == static_cast<uint8_t>(value))
            return const_cast<uint8_t*>(bytes + i);
    }
    return nullptr;
}

size_t strlen(const char* text) {
    return strnlen(text, SIZE_MAX);
}

size_t strnlen(const char* text, size_t limit) {
    size_t length = 0;
    while (length < limit && text[length] != '\0')
        ++length;
    return length;
}

int strcmp(const char* left, const char* right) {
    while (*left != '\0' && *left == *right) {
        ++left;
        ++right;
    }
    return static_cast<uint8_t>(*left) - static_cast<uint8_t>(*right);
}

char* strrchr(const char* text, int value) {
    const char* last = nullptr;
    do {
        if (*text == static_cast<char>(value))
            last = text;
    } while (*text++ != '\0');
    return const_cast<char*>(last);
}
