@ The last instructions before the kernel. They run with the MMU off, so they lie in the stretch
@ that boot_efi_enter cleans to memory.
#include "boot/start.inc"

        .section .start.handover, "ax"

@ Turns the MMU and the data cache off and enters the kernel, which is already in memory.
routine boot_hand_over
        bl      boot_cache_off
        test_hyp_mode r0, spsr
        bne     boot_enter_kernel

        @ A processor that never left HYP mode has these vectors already, and reaches the kernel
        @ through the hypervisor call inside boot_hyp_set_vectors.
        adr     r0, boot_handover_vectors
        bl      boot_hyp_set_vectors
        armv7   hvc 0
        b       .
end_routine boot_hand_over

routine boot_handover_vectors, HVBAR_ALIGNMENT
        b       .                               @ not used
        b       .                               @ undefined instruction
        b       boot_enter_kernel_from_hyp      @ hypervisor call from HYP mode
        b       .                               @ prefetch abort
        b       .                               @ data abort
        b       boot_enter_kernel               @ Hyp trap: hypervisor call from supervisor mode
        b       .                               @ IRQ
        b       .                               @ FIQ
end_routine boot_handover_vectors

@ Sets the registers of boot_kernel_handover and jumps.
routine boot_enter_kernel
        mov     r0, #0
        mov     r1, r7
        mov     r2, r8
        mov     pc, r4
end_routine boot_enter_kernel

@ boot_cache_off does not reach the MMU and the data cache of HYP mode.
routine boot_enter_kernel_from_hyp
        cp15_read   r0, HSCTLR
        bic         r0, r0, #(HSCTLR_M | HSCTLR_C)
        cp15_write  r0, HSCTLR
        armv7       isb
        b           boot_enter_kernel
end_routine boot_enter_kernel_from_hyp
