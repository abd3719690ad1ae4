// The benchmark's baseline: the usual CRC-32, a byte at a time.
#include <xz.h>

#include "boot/decompress/got.h"

uint32_t xz_crc32(const uint8_t* buf, size_t size, uint32_t crc) {
    const uint32_t* table = boot_got.crc32_table;
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ buf[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}
