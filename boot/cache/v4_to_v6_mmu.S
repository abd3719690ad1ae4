@ Processors with an MMU from before the CPUID identification scheme.
#include "boot/start.inc"

#define RAM_SECTION (SECTION_TYPE | SECTION_B | SECTION_C | SECTION_XN)

@ For cleaning by reading: twice the smallest cache that CTR can describe, its shortest line, and
@ what serves every processor without a CTR.
#define SMALLEST_READ_SIZE 1024
#define SMALLEST_LINE_SIZE 8
#define LARGEST_LINE_SIZE 64
#define DEFAULT_READ_SIZE 0x10000
#define DEFAULT_LINE_SIZE 32

        .section .start.cache_on.routines, "ax"

@ Changes: r0-r3, r6, r9, r10, r12
routine boot_v6_mmu_cache_on
        cp15_read   r0, SCTLR
        bic         r0, r0, #SCTLR_A
        orr         r0, r0, #SCTLR_U
        cp15_write  r0, SCTLR
        b           boot_v4_mmu_cache_on
end_routine boot_v6_mmu_cache_on

@ Changes: r0-r3, r6, r9, r10, r12
routine boot_v4_mmu_cache_on
        mov         r12, lr
        mov         r6, #RAM_SECTION
        bl          boot_build_page_table
        mov         r2, #0
        cp15_write  r2, DRAIN_WRITE_BUFFER
        cp15_write  r2, TLBIALL
        cp15_read   r0, SCTLR
        orr         r0, r0, #(SCTLR_I | SCTLR_RR)
        orr         r0, r0, #(SCTLR_P | SCTLR_D)
        bl          boot_mmu_enable_common
        cp15_write  r2, TLBIALL
        mov         pc, r12
end_routine boot_v4_mmu_cache_on

@ Changes: r0-r3, r6, r9, r10, r12
routine boot_impl66_cache_on
        mov         r12, lr
        mov         r6, #RAM_SECTION
        bl          boot_build_page_table
        mov         r2, #0
        cp15_write  r2, INVALIDATE_BOTH_CACHES
        cp15_write  r2, DRAIN_WRITE_BUFFER
        cp15_write  r2, TLBIALL
        cp15_read   r0, SCTLR
        orr         r0, r0, #SCTLR_I
        bl          boot_mmu_enable_common
        cp15_write  r2, TLBIALL
        mov         pc, r12
end_routine boot_impl66_cache_on

@ Turns the MMU, the data cache and the write buffer on. r0 = the rest of the new SCTLR value,
@ r3 = the page table.
@ Changes: r0, r1
routine boot_mmu_enable_common
        orr         r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        cp15_write  r3, TTBR0
        mov         r1, #DACR_ALL_MANAGER
        cp15_write  r1, DACR
        b           boot_mmu_enable_block
end_routine boot_mmu_enable_common

@ In one cache line, so that no line is fetched while the MMU comes on. These processors have no
@ barrier for the write: the return depends on the read-back, and so waits for it.
routine boot_mmu_enable_block, 32
        cp15_write  r0, SCTLR
        cp15_read   r0, SCTLR
        sub         pc, lr, r0, lsr #32
end_routine boot_mmu_enable_block

        .section .start.cache_off.routines, "ax"

@ Changes: r0
routine boot_v4_mmu_cache_off
        cp15_read   r0, SCTLR
        bic         r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        cp15_write  r0, SCTLR
        mov         r0, #0
        cp15_write  r0, INVALIDATE_BOTH_CACHES
        cp15_write  r0, TLBIALL
        mov         pc, lr
end_routine boot_v4_mmu_cache_off

@ The routines below clean the whole data cache, whatever the range.
        .section .start.cache_flush.routines, "ax"

@ Changes: r1
routine boot_impl66_cache_flush
        tst         r4, #DEFERRED_CACHE
        movne       pc, lr
        mov         r1, #0
        cp15_write  r1, CLEAN_INVALIDATE_DCACHE
        cp15_write  r1, ICIALLU
        cp15_write  r1, DRAIN_WRITE_BUFFER
        mov         pc, lr
end_routine boot_impl66_cache_flush

@ Changes: r1
routine boot_v6_cache_flush
        mov         r1, #0
        tst         r4, #DEFERRED_CACHE
        bne         .Lonly_instructions
        cp15_write  r1, CLEAN_INVALIDATE_DCACHE
        cp15_write  r1, ICIALLU
        cp15_write  r1, CLEAN_INVALIDATE_UNIFIED_CACHE
        b           .Ldrain
.Lonly_instructions:
        cp15_write  r1, ICIALLU
.Ldrain:
        cp15_write  r1, DRAIN_WRITE_BUFFER
        mov         pc, lr
end_routine boot_v6_cache_flush

@ Changes: nothing
routine boot_v5tej_cache_flush
        tst         r4, #DEFERRED_CACHE
        movne       pc, lr
.Ltest_and_clean:
        cp15_read   APSR_nzcv, TEST_CLEAN_INVALIDATE_DCACHE
        bne         .Ltest_and_clean
        cp15_write  r0, ICIALLU
        cp15_write  r0, DRAIN_WRITE_BUFFER
        mov         pc, lr
end_routine boot_v5tej_cache_flush

@ For data caches without a clean operation: displaces every line by reading twice the cache's
@ size, starting at this code, which boot_page_table always maps as cacheable. r9 = MIDR.
@ Changes: r1-r3, r11
routine boot_v4_mmu_cache_flush
        tst         r4, #DEFERRED_CACHE
        movne       pc, lr

        mov         r2, #DEFAULT_READ_SIZE              @ r2 = bytes to read
        mov         r11, #DEFAULT_LINE_SIZE             @ r11 = stride
        cp15_read   r3, CTR
        cmp         r3, r9                              @ a missing register reads as MIDR
        beq         .Lread_through
        and         r1, r3, #CTR_DSIZE_MASK
        lsr         r1, r1, #CTR_DSIZE_SHIFT
        mov         r2, #SMALLEST_READ_SIZE
        lsl         r2, r2, r1
        tst         r3, #CTR_DM
        addne       r2, r2, r2, lsr #1
        and         r1, r3, #CTR_DLEN_MASK
        lsr         r1, r1, #CTR_DLEN_SHIFT
        mov         r11, #SMALLEST_LINE_SIZE
        lsl         r11, r11, r1

.Lread_through:
        bic         r1, pc, #(LARGEST_LINE_SIZE - 1)
        add         r2, r1, r2
.Lread_line:
        ldr         r3, [r1], r11
        cmp         r1, r2
        bne         .Lread_line

        mov         r1, #0
        cp15_write  r1, ICIALLU
        cp15_write  r1, INVALIDATE_DCACHE
        cp15_write  r1, DRAIN_WRITE_BUFFER
        mov         pc, lr
end_routine boot_v4_mmu_cache_flush
