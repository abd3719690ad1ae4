@ What boot loaders read: the records of kelvo/image_header.h.
#include "arm/macros.inc"
#include "kelvo/layout.h"

        .section .header.boot, "ax"

object boot_image_header
        @ This encoding begins with the "MZ" that a PE loader wants. The second undoes the first.
        eor     r5, r5, #0x4d000
        eor     r5, r5, #0x4d000
        .rept   6
        mov     r0, r0
        .endr
        b       boot_start
        .word   BOOT_IMAGE_MAGIC
        .word   boot_image_header
        .word   boot_data_end
        .word   BOOT_IMAGE_BYTE_ORDER_MARKER
        .word   BOOT_IMAGE_TABLE_MARKER
        .word   boot_image_table
        .word   stub_pe_header
end_object boot_image_header

        .section .size_table, "a"

object boot_image_table
        .word   (.Lend_mark - boot_image_table) / 4
        .word   BOOT_IMAGE_TABLE_TAG
        .word   boot_payload_size_word
        .word   boot_kernel_bss_size
        .word   BOOT_KERNEL_TEXT_OFFSET
        .word   BOOT_WORK_MEMORY_SIZE
.Lend_mark:
        .word   0
end_object boot_image_table

@ A string overrun cannot reproduce this value: it holds a NUL, a line feed and a carriage return.
object boot_stack_guard_word
        .word   0xff0d0a00
end_object boot_stack_guard_word
