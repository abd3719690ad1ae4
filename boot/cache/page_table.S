#include "boot/start.inc"

@ The sections taken to be RAM, from the memory start upwards. All others are mapped uncached.
#define RAM_WINDOW_ALIGNMENT_BITS 18
#define RAM_WINDOW_SIZE 0x10000000

        .section .start.cache_on.routines, "ax"

@ Writes boot_page_table, a flat mapping of all 4096 sections, into the 16 KiB below the run
@ address. r4 = run address, r6 = the descriptor bits for RAM. Returns the table's address in r3.
@ Changes: r0-r3, r9, r10
routine boot_build_page_table
        sub     r3, r4, #BOOT_PAGE_TABLE_SIZE
        bic     r3, r3, #((BOOT_PAGE_TABLE_SIZE - 1) & 0x00ff)
        bic     r3, r3, #((BOOT_PAGE_TABLE_SIZE - 1) & 0xff00)
        lsr     r9, r3, #RAM_WINDOW_ALIGNMENT_BITS
        lsl     r9, r9, #RAM_WINDOW_ALIGNMENT_BITS      @ r9 = start of the RAM window

        mov     r0, #0                                  @ r0 = base of the section
        mov     r2, r3
.Lmap_section:
        orr     r1, r0, #SECTION_AP_FULL_ACCESS
        orr     r1, r1, #SECTION_TYPE
        subs    r10, r0, r9
        movlo   r10, #RAM_WINDOW_SIZE                   @ below the window is outside it too
        cmp     r10, #RAM_WINDOW_SIZE
        orrlo   r1, r1, r6
        orrhs   r1, r1, #SECTION_XN
        str     r1, [r2], #4
        adds    r0, r0, #SECTION_SIZE
        bcc     .Lmap_section

        @ The image may run outside the window. Its code, in this section and perhaps the next,
        @ must be cached and executable all the same.
        mov     r0, pc
        lsr     r0, r0, #SECTION_SHIFT
        orr     r1, r6, #SECTION_AP_FULL_ACCESS
        orr     r1, r1, #SECTION_B
        orr     r1, r1, r0, lsl #SECTION_SHIFT
        add     r2, r3, r0, lsl #2
        str     r1, [r2]
        adds    r1, r1, #SECTION_SIZE
        strcc   r1, [r2, #4]                            @ the last section has no next
        mov     pc, lr
end_routine boot_build_page_table
