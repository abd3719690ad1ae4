#include "arm/macros.inc"
#include "tests/arm/instruction_counter.h"

#define STACK_SIZE 0x4000               /* the kernel's zero-initialised size */

        .section .entry, "ax"

routine entry
        cmp     r1, #MACHINE_TYPE_COUNT_INSTRUCTIONS
        bne     .Lstart
        cp15_read r3, PMCCNTR
        b       .Lstart

        @ The seal of main.cpp, written by seal.sh.
.Llength:
        .word   0
        .word   0

.Lstart:
        adr     r4, entry
        ldr     r5, .Llength
        add     r5, r4, r5
        add     r5, r5, #STACK_SIZE
        bic     sp, r5, #7
        push    {r0-r3}
        mov     r0, sp
        mov     r1, r4
        b       kernel_main
end_routine entry
