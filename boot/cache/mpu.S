@ Processors with a protection unit: "v3" has one unified cache, "v4" separate instruction and
@ data sides. Region 7, which has the highest priority, is made to cover all memory.
#include "boot/start.inc"

#define REGION_ENABLED 1
#define REGION_SIZE_4GIB (0x1f << 1)
#define ONLY_REGION7 (1 << 7)
#define ONLY_REGION7_FULL_ACCESS (0x3 << 14)

@ The operand of DCCISW on the "v4" cache: 8 segments of 64 entries.
#define SEGMENT_STEP (1 << 5)
#define LAST_SEGMENT (7 * SEGMENT_STEP)
#define INDEX_STEP (1 << 26)
#define LAST_INDEX (63 * INDEX_STEP)

        .section .start.cache_on.routines, "ax"

@ Changes: r0
routine boot_v4_mpu_cache_on
        mov         r0, #(REGION_SIZE_4GIB | REGION_ENABLED)
        cp15_write  r0, MPU_DATA_REGION7
        cp15_write  r0, MPU_INSTRUCTION_REGION7
        mov         r0, #ONLY_REGION7
        cp15_write  r0, MPU_DATA_CACHEABLE
        cp15_write  r0, MPU_INSTRUCTION_CACHEABLE
        cp15_write  r0, MPU_BUFFERABLE
        mov         r0, #ONLY_REGION7_FULL_ACCESS
        cp15_write  r0, MPU_INSTRUCTION_PERMISSIONS
        cp15_write  r0, MPU_DATA_PERMISSIONS

        mov         r0, #0
        cp15_write  r0, DRAIN_WRITE_BUFFER
        cp15_write  r0, ICIALLU
        cp15_write  r0, INVALIDATE_DCACHE
        cp15_read   r0, SCTLR
        orr         r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W | SCTLR_D)
        orr         r0, r0, #SCTLR_I
        cp15_write  r0, SCTLR
        mov         r0, #0
        cp15_write  r0, ICIALLU
        cp15_write  r0, INVALIDATE_DCACHE
        mov         pc, lr
end_routine boot_v4_mpu_cache_on

@ Prepares the region but leaves SCTLR at 0: this family decompresses with its cache off.
@ Changes: r0
routine boot_v3_mpu_cache_on
        mov         r0, #(REGION_SIZE_4GIB | REGION_ENABLED)
        cp15_write  r0, MPU_DATA_REGION7
        mov         r0, #ONLY_REGION7
        cp15_write  r0, MPU_DATA_CACHEABLE
        cp15_write  r0, MPU_BUFFERABLE
        mov         r0, #ONLY_REGION7_FULL_ACCESS
        cp15_write  r0, MPU_DATA_PERMISSIONS

        mov         r0, #0
        cp15_write  r0, INVALIDATE_V3_CACHE
        cp15_read   r0, SCTLR
        mov         r0, #0
        cp15_write  r0, SCTLR
        cp15_write  r0, INVALIDATE_V3_CACHE
        mov         pc, lr
end_routine boot_v3_mpu_cache_on

        .section .start.cache_off.routines, "ax"

@ Changes: r0
routine boot_v4_mpu_cache_off
        cp15_read   r0, SCTLR
        bic         r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        cp15_write  r0, SCTLR
        mov         r0, #0
        cp15_write  r0, DRAIN_WRITE_BUFFER
        cp15_write  r0, INVALIDATE_DCACHE
        cp15_write  r0, ICIALLU
        mov         pc, lr
end_routine boot_v4_mpu_cache_off

@ Changes: r0
routine boot_v3_mpu_cache_off
        cp15_read   r0, SCTLR
        bic         r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        cp15_write  r0, SCTLR
        mov         r0, #0
        cp15_write  r0, INVALIDATE_V3_CACHE
        mov         pc, lr
end_routine boot_v3_mpu_cache_off

        .section .start.cache_flush.routines, "ax"

@ Cleans and invalidates every entry by its index, so no whole-cache invalidate is needed.
@ Changes: r1-r3
routine boot_v4_mpu_cache_flush
        tst         r4, #DEFERRED_CACHE
        movne       pc, lr
        mov         r1, #LAST_SEGMENT
.Lclean_segment:
        orr         r3, r1, #LAST_INDEX
.Lclean_entry:
        cp15_write  r3, DCCISW
        subs        r3, r3, #INDEX_STEP
        bhs         .Lclean_entry
        subs        r1, r1, #SEGMENT_STEP
        bhs         .Lclean_segment

        mov         r2, #0
        cp15_write  r2, ICIALLU
        cp15_write  r2, DRAIN_WRITE_BUFFER
        mov         pc, lr
end_routine boot_v4_mpu_cache_flush

@ Changes: r1
routine boot_v3_mpu_cache_flush
        tst         r4, #DEFERRED_CACHE
        movne       pc, lr
        mov         r1, #0
        cp15_write  r1, INVALIDATE_V3_CACHE
        mov         pc, lr
end_routine boot_v3_mpu_cache_flush
