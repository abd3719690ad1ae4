// Computed at run time, which keeps 1 KiB out of the file.
#include <xz.h>

#include "boot/decompress/got.h"

void xz_crc32_init() {
    constexpr uint32_t reflected_polynomial = 0xedb88320;
    for (uint32_t byte = 0; byte < boot_crc32_table_size; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? reflected_polynomial : 0);
        boot_got.crc32_table[byte] = crc;
    }
}
