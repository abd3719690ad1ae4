@ A boot loader for QEMU that can start an image anywhere, in any mode and with any registers.
#include "arm/macros.inc"
#include "tests/arm/instruction_counter.h"

#define VBAR 0, c12, c0, 0

        .section .entry, "ax"

routine entry
        b       load
end_routine entry

@ LoaderRequest of tests/support/qemu.h, filled in by the test.
staged_address: .word 0
load_address:   .word 0
image_size:     .word 0
entry_offset:   .word 0
mode:           .word 0                 @ 0: the mode in which the processor resets
sctlr_bits:     .word 0
registers:      .word 0, 0, 0

routine load
        ldr     r0, staged_address
        ldr     r1, load_address
        ldr     r2, image_size
.Lcopy:
        ldr     r3, [r0], #4
        str     r3, [r1], #4
        subs    r2, r2, #4
        bhi     .Lcopy

        cp15_read   r0, SCTLR
        ldr         r1, sctlr_bits
        orr         r0, r0, r1
        cp15_write  r0, SCTLR

        ldr     r4, mode
        cmp     r4, #PSR_MODE_USER
        bne     .Lswitch_mode
        adr     r0, monitor_vectors
        cp15_write r0, VBAR
.Lswitch_mode:
        cmp     r4, #0
        msrne   cpsr_c, r4              @ unmasks IRQ and FIQ too

        ldr     r4, load_address
        ldr     r5, entry_offset
        adr     r0, registers
        ldmia   r0, {r0-r2}
        cmp     r1, #MACHINE_TYPE_COUNT_INSTRUCTIONS
        bne     .Ljump
        mov     r3, #PMCNTENSET_C
        cp15_write r3, PMCNTENSET
        mov     r3, #(PMCR_E | PMCR_C)
        cp15_write r3, PMCR
.Ljump:
        add     pc, r4, r5
end_routine load

@ Plays the debug monitor: grants the request for supervisor mode, and hangs on anything else.
routine monitor_vectors, 32
        b       .
        b       .
        b       .Lsupervisor_call
        .rept   5
        b       .
        .endr
.Lsupervisor_call:
        cmp     r0, #SEMIHOSTING_ENTER_SUPERVISOR
        bne     .
        mov     pc, lr
end_routine monitor_vectors
