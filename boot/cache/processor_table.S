@ The three cache operations, and the table that finds the running processor's routine for each.
@ No routine behind them uses the stack, and none changes r4, r5, r7 or r8.
#include "boot/start.inc"

@ boot_processor_table_row: the MIDR value, its mask, and three slots of one instruction each.
#define ROW_SLOT_ON 8
#define ROW_SLOT_OFF 12
#define ROW_SLOT_CLEAN_FLUSH 16
#define ROW_SIZE 20

.macro slot target
        .ifc    \target, none
        mov     pc, lr
        .else
        b       boot_\target
        .endif
.endm

.macro row value, mask, on, off, clean_flush
.Lrow\@:
        .word   \value, \mask
        slot    \on
        slot    \off
        slot    \clean_flush
        .if     . - .Lrow\@ != ROW_SIZE
        .error  "a row of boot_processor_table is not 20 bytes: a slot holds one instruction"
        .endif
.endm

        .section .start.cache_on, "ax"

@ Turns the caches on, with a flat mapping where there is an MMU. r4 = run address, bit 0 clear.
@ Changes: r0-r3, r6, r9-r12
routine boot_cache_on
        mov     r3, #ROW_SLOT_ON
        b       boot_call_cache_routine
end_routine boot_cache_on

        .section .start.cache_off, "ax"

@ Turns the MMU and the data cache off. Cleans nothing: the caller has done that.
@ Changes: r0-r3, r9, r12
routine boot_cache_off
        mov     r3, #ROW_SLOT_OFF
        b       boot_call_cache_routine
end_routine boot_cache_off

        .section .start.cache_flush, "ax"

@ Writes the non-empty range [r0, r1) back to memory and invalidates it, with the instruction
@ cache. The data cache is left alone while DEFERRED_CACHE is set.
@ Changes: r0-r3, r9-r12
routine boot_cache_clean_flush
        mov     r11, r1
        mov     r3, #ROW_SLOT_CLEAN_FLUSH
        b       boot_call_cache_routine
end_routine boot_cache_clean_flush

        .section .start.processor_table, "ax"

@ Runs the slot at offset r3 of the first matching row. The routine there finds MIDR in r9 and
@ returns straight to lr.
@ Changes: r1, r2, r9, r12
routine boot_call_cache_routine
        cp15_read r9, MIDR
        adr     r12, boot_processor_table
.Ltry_row:
        ldmia   r12, {r1, r2}
        eor     r1, r1, r9
        tst     r1, r2
        addeq   pc, r12, r3
        add     r12, r12, #ROW_SIZE
        b       .Ltry_row
end_routine boot_call_cache_routine

@ The order matters: the first match wins, and the last row matches every processor.
object boot_processor_table
        @ Implementer 0x41: before the ARM7 numbering; parts 0x700 to 0x71f.
        row 0x41000000, 0xff00f000, none, none, none
        row 0x41007000, 0xfff8fe00, none, none, none
        @ Parts 0x72x, whose cache is write-through; 0x74x; 0x94x; 0x926.
        row 0x41807200, 0xffffff00, v4_mmu_cache_on, v4_mmu_cache_off, none
        row 0x41007400, 0xff00ff00, v3_mpu_cache_on, v3_mpu_cache_off, v3_mpu_cache_flush
        row 0x41009400, 0xff00ff00, v4_mpu_cache_on, v4_mpu_cache_off, v4_mpu_cache_flush
        row 0x41069260, 0xff0ffff0, v4_mmu_cache_on, v4_mmu_cache_off, v5tej_cache_flush
        @ The rest of the ARM7 numbering, which has no architecture field for the rows below.
        row 0x00007000, 0x0000f000, none, none, none
        @ ARMv4: implementer 0x44, parts 0xa10 and 0xa11; implementer 0x69, part 0xb11.
        row 0x4401a100, 0xffffffe0, v4_mmu_cache_on, v4_mmu_cache_off, v4_mmu_cache_flush
        row 0x6901b110, 0xfffffff0, v4_mmu_cache_on, v4_mmu_cache_off, v4_mmu_cache_flush
        @ Implementer 0x56, ARMv5TE: parts 0x69x; parts 0x8xx of variant 1; the rest.
        row 0x56056900, 0xffffff00, v4_mmu_cache_on, v4_mmu_cache_off, v4_mmu_cache_flush
        row 0x56158000, 0xfffff000, v4_mmu_cache_on, v4_mmu_cache_off, v5tej_cache_flush
        row 0x56050000, 0xff0f0000, v4_mmu_cache_on, v4_mmu_cache_off, v5tej_cache_flush
        @ Implementer 0x66, part 0x526.
        row 0x66015261, 0xff01fff1, impl66_cache_on, v4_mmu_cache_off, impl66_cache_flush
        @ By architecture: ARMv4T; ARMv5TE; ARMv5TEJ; ARMv6; the CPUID scheme.
        row 0x00020000, 0x000f0000, v4_mmu_cache_on, v4_mmu_cache_off, v4_mmu_cache_flush
        row 0x00050000, 0x000f0000, v4_mmu_cache_on, v4_mmu_cache_off, v4_mmu_cache_flush
        row 0x00060000, 0x000f0000, v4_mmu_cache_on, v4_mmu_cache_off, v5tej_cache_flush
        row 0x0007b000, 0x000ff000, v6_mmu_cache_on, v4_mmu_cache_off, v6_cache_flush
        row 0x000f0000, 0x000f0000, v7_mmu_cache_on, v7_mmu_cache_off, v7_cache_flush
        @ Unknown: the caches stay as the loader left them.
        row 0x00000000, 0x00000000, none, none, none
end_object boot_processor_table
