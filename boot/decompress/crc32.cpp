// The CRC-32 that xz-embedded leaves to its user. Every byte of the kernel passes through it.
#include <xz.h>

#include "boot/decompress/got.h"

namespace {

constexpr uint32_t reflected_polynomial = 0xedb88320;

using aliasing_word [[gnu::may_alias]] = uint32_t;

// Divides the low byte out of the remainder.
inline uint32_t shift_byte_out(const uint32_t* table, uint32_t crc) {
    return table[crc & 0xff] ^ (crc >> 8);
}

} // namespace

void xz_crc32_init() {
    for (uint32_t byte = 0; byte < boot_crc32_table_size; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? reflected_polynomial : 0);
        boot_got.crc32_table[byte] = crc;
    }
}

uint32_t xz_crc32(const uint8_t* buf, size_t size, uint32_t crc) {
    const uint32_t* table = boot_got.crc32_table;
    crc = ~crc;
    for (; size > 0 && reinterpret_cast<uintptr_t>(buf) % sizeof(uint32_t) != 0; --size)
        crc = shift_byte_out(table, crc ^ *buf++);

    // On a little-endian processor, one aligned load feeds four bytes in the right order.
    const auto* word = reinterpret_cast<const aliasing_word*>(buf);
    const auto* words_end = word + size / sizeof(uint32_t);
    while (word != words_end) {
        crc ^= *word++;
        for (size_t i = 0; i < sizeof(uint32_t); ++i)
            crc = shift_byte_out(table, crc);
    }

    buf = reinterpret_cast<const uint8_t*>(words_end);
    for (size %= sizeof(uint32_t); size > 0; --size)
        crc = shift_byte_out(table, crc ^ *buf++);
    return ~crc;
}
