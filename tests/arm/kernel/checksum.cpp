/*
 * Computes the checksum from the high bit down, with a table of 256 remainders built on the stack
 * at each call.
 */
#include "tests/arm/kernel/checksum.h"

uint32_t posix_checksum(const uint8_t* bytes, uint32_t size) {
    constexpr uint32_t polynomial = 0x04c11db7;
    uint32_t table[256];
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t remainder = byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder << 1) ^ (remainder >> 31 != 0 ? polynomial : 0);
        table[byte] = remainder;
    }

    uint32_t crc = 0;
    for (uint32_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[(crc >> 24) ^ bytes[i]];
    // The length follows the data, low byte first and without leading zeros: 0x1234 adds 0x34,
    // then 0x12. A size of 0 adds nothing and gives 0xffffffff.
    for (uint32_t length = size; length != 0; length >>= 8)
        crc = (crc << 8) ^ table[(crc >> 24) ^ (length & 0xff)];
    return ~crc;
}
