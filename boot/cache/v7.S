@ Processors with the CPUID identification scheme: ARMv7 and later, and the last of ARMv6. For the
@ sake of the latter, the barriers are the CP15 ones.
#include "boot/start.inc"

@ ARMv7 can disable the CP15 barriers. ARMv6 cannot, and has no isb. The bit should read as one
@ there, but not on every implementation: QEMU resets it to zero on one ARMv6 processor.
.macro enable_cp15_barriers scratch
        cp15_read   \scratch, SCTLR
        tst         \scratch, #SCTLR_CP15BEN
        bne         .Lenabled\@
        orr         \scratch, \scratch, #SCTLR_CP15BEN
        cp15_write  \scratch, SCTLR
        cp15_read   \scratch, CTR
        tst         \scratch, #CTR_FORMAT_ARMV7
        beq         .Lenabled\@
        armv7       isb
.Lenabled\@:
.endm

        .section .start.cache_on.routines, "ax"

@ Turns the caches on, and the MMU with a flat mapping if the processor has one.
@ Changes: r0-r3, r6, r9-r12
routine boot_v7_mmu_cache_on
        enable_cp15_barriers r0
        mov         r12, lr
        cp15_read   r11, ID_MMFR0
        ands        r11, r11, #ID_MMFR0_VMSA_MASK       @ r11 = 0: no MMU
        movne       r6, #(SECTION_TYPE | SECTION_B | SECTION_C)
        blne        boot_build_page_table

        mov         r2, #0
        cp15_write  r2, CP15DSB
        cmp         r11, #0
        beq         .Lcompose_sctlr
        cp15_write  r2, TLBIALL

.Lcompose_sctlr:
        cp15_read   r0, SCTLR
        bic         r0, r0, #(SCTLR_TRE | SCTLR_A)
        orr         r0, r0, #(SCTLR_C | SCTLR_W | SCTLR_P | SCTLR_CP15BEN)
        orr         r0, r0, #(SCTLR_I | SCTLR_RR)
        orr         r0, r0, #SCTLR_U
        cmp         r11, #0
        beq         .Lwrite_sctlr

        orr         r0, r0, #SCTLR_M
        cp15_read   r6, TTBCR                           @ short descriptors, all through TTBR0
        bic         r6, r6, #(TTBCR_EAE | TTBCR_PD0 | TTBCR_N_MASK)
        cp15_write  r3, TTBR0
        @ Execute-never holds in a client domain only. It keeps speculative fetches off devices.
        mov         r1, #DACR_D0_CLIENT_OTHERS_MANAGER
        cp15_write  r1, DACR
        cp15_write  r6, TTBCR

.Lwrite_sctlr:
        cp15_write  r2, CP15ISB
        cp15_write  r0, SCTLR
        cp15_read   r0, SCTLR
        cp15_write  r2, CP15ISB
        mov         pc, r12
end_routine boot_v7_mmu_cache_on

        .section .start.cache_off.routines, "ax"

@ Changes: r0
routine boot_v7_mmu_cache_off
        cp15_read   r0, SCTLR
        bic         r0, r0, #(SCTLR_M | SCTLR_C)
        cp15_write  r0, SCTLR
        mov         r0, #0
        cp15_write  r0, TLBIALL
        cp15_write  r0, BPIALL
        cp15_write  r0, CP15DSB
        cp15_write  r0, CP15ISB
        mov         pc, lr
end_routine boot_v7_mmu_cache_off

        .section .start.cache_flush.routines, "ax"

@ Cleans [r0, r11) by address, which unlike set and way also reaches the architected outer caches.
@ ARMv6 has one operation for the whole cache instead.
@ Changes: r0-r2, r10, r11
routine boot_v7_cache_flush
        enable_cp15_barriers r10
        mov         r10, #0
        tst         r4, #DEFERRED_CACHE
        bne         .Linvalidate_instructions

        cp15_read   r1, ID_MMFR1
        tst         r1, #ID_MMFR1_L1_HARVARD_MASK
        beq         .Lclean_by_address
        cp15_write  r10, CLEAN_INVALIDATE_DCACHE
        b           .Linvalidate_instructions

.Lclean_by_address:
        cp15_read   r2, CTR
        and         r2, r2, #CTR_DMINLINE_MASK
        lsr         r2, r2, #CTR_DMINLINE_SHIFT
        mov         r1, #4
        lsl         r1, r1, r2                          @ r1 = line size in bytes
        sub         r2, r1, #1
        bic         r0, r0, r2
        sub         r11, r11, #1
        bic         r11, r11, r2                        @ r11 = last line
.Lclean_line:
        cp15_write  r0, DCCIMVAC
        cmp         r0, r11                             @ before the step, which may wrap
        add         r0, r0, r1
        blo         .Lclean_line

.Linvalidate_instructions:
        cp15_write  r10, CP15DSB
        cp15_write  r10, ICIALLU
        cp15_write  r10, CP15DSB
        cp15_write  r10, CP15ISB
        mov         pc, lr
end_routine boot_v7_cache_flush
