// The CRC-32 that xz-embedded leaves to its user. Every byte of the kernel passes through it.
#include <xz.h>

#include "boot/decompress/got.h"

namespace {

using aliasing_word [[gnu::may_alias]] = uint32_t;

// Divides the low byte out of the remainder.
[[gnu::always_inline]] inline uint32_t shift_byte_out(const uint32_t* table, uint32_t crc) {
    return table[crc & 0xff] ^ (crc >> 8);
}

// On a little-endian processor, one aligned load feeds four bytes in the right order.
[[gnu::always_inline]] inline uint32_t feed_word(const uint32_t* table, uint32_t crc,
                                                 uint32_t word) {
    crc = shift_byte_out(table, crc ^ word);
    crc = shift_byte_out(table, crc);
    crc = shift_byte_out(table, crc);
    return shift_byte_out(table, crc);
}

} // namespace

uint32_t xz_crc32(const uint8_t* buf, size_t size, uint32_t crc) {
    constexpr size_t block_size = 4 * sizeof(uint32_t);
    const uint32_t* table = boot_got.crc32_table;
    const uint8_t* const end = buf + size;
    crc = ~crc;

    // The kernel begins on a word boundary. Whatever does not is short, and goes byte by byte.
    if (reinterpret_cast<uintptr_t>(buf) % sizeof(uint32_t) == 0) {
        for (const uint8_t* blocks_end = end - size % block_size; buf != blocks_end;
             buf += block_size) {
            const auto* words = reinterpret_cast<const aliasing_word*>(buf);
            crc = feed_word(table, crc, words[0]);
            crc = feed_word(table, crc, words[1]);
            crc = feed_word(table, crc, words[2]);
            crc = feed_word(table, crc, words[3]);
        }
    }
    for (; buf != end; ++buf)
        crc = shift_byte_out(table, crc ^ *buf);
    return ~crc;
}
