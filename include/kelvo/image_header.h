// What a boot loader may read in the image file. Everything is little-endian, and every offset
// counts from the file's first byte. The constants are in layout.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

// At offset 0.
struct boot_image_header {
    uint32_t instructions[9]; // begin with "MZ", change nothing and branch to the start code
    uint32_t magic;           // BOOT_IMAGE_MAGIC
    uint32_t image_start;     // the link address, 0
    uint32_t image_end;       // the file's length
    uint32_t byte_order;      // BOOT_IMAGE_BYTE_ORDER_MARKER
    uint32_t table_marker;    // BOOT_IMAGE_TABLE_MARKER
    uint32_t table_offset;    // of boot_image_table
    uint32_t pe_header_offset;
};
static_assert(sizeof(boot_image_header) == 0x40);
static_assert(offsetof(boot_image_header, magic) == 0x24);
static_assert(offsetof(boot_image_header, image_end) == 0x2c);
static_assert(offsetof(boot_image_header, table_offset) == 0x38);
static_assert(offsetof(boot_image_header, pe_header_offset) == 0x3c);

// What a loader needs to keep its own data out of the kernel's way.
struct boot_image_table {
    uint32_t word_count;       // 6: all but the end mark
    uint32_t tag;              // BOOT_IMAGE_TABLE_TAG
    uint32_t size_word_offset; // of the kernel's length, a 32-bit word that may be unaligned
    uint32_t kernel_bss_size;  // what the kernel occupies beyond that length
    uint32_t text_offset;      // BOOT_KERNEL_TEXT_OFFSET
    uint32_t work_memory_size; // BOOT_WORK_MEMORY_SIZE
    uint32_t end_mark;         // 0
};
static_assert(sizeof(boot_image_table) == 28);
static_assert(offsetof(boot_image_table, size_word_offset) == 8);
static_assert(offsetof(boot_image_table, work_memory_size) == 20);
