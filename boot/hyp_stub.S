@ What stays behind in HYP mode while the boot path works in supervisor mode, so that the kernel
@ can be entered in HYP mode again.
#include "arm/macros.inc"

@ boot_hyp_call_code: r0 of `hvc #0`. The argument is in r1, the result in r0.
        .equ    boot_hyp_call_set_vector_base, 0
        .equ    boot_hyp_call_jump, 1
        .equ    boot_hyp_call_failed, 0x0badca11

        .text

routine boot_hyp_stub_vectors, HVBAR_ALIGNMENT
        b       .                       @ not used
        b       .                       @ undefined instruction
        b       .                       @ hypervisor call from HYP mode
        b       .                       @ prefetch abort
        b       .                       @ data abort
        b       boot_hyp_stub_trap      @ Hyp trap: hypervisor call from a PL1 mode
        b       .                       @ IRQ
        b       .                       @ FIQ
end_routine boot_hyp_stub_vectors

@ In HYP mode: installs the vectors above and turns every trap and the HYP MMU off. In any other
@ mode: nothing.
@ Changes: r4 (the mode field), r7 (in HYP mode only)
routine boot_hyp_stub_install
        test_hyp_mode r4, cpsr
        movne       pc, lr

        adr         r7, boot_hyp_stub_vectors
        cp15_write  r7, HVBAR
        mov         r7, #0
        cp15_write  r7, HCR
        cp15_write  r7, HCPTR
        cp15_write  r7, HSTR
        cp15_write  r7, HSCTLR
        cp15_read   r7, HDCR
        and         r7, r7, #HDCR_HPMN_MASK
        cp15_write  r7, HDCR

        @ A processor that resets into HYP mode leaves these PL1 controls in an unknown state.
        cp15_read   r7, SCTLR
        orr         r7, r7, #SCTLR_CP15BEN
        bic         r7, r7, #(SCTLR_ITD | SCTLR_SED)
        bic         r7, r7, #(SCTLR_WXN | SCTLR_UWXN)
        cp15_write  r7, SCTLR

        @ PL1 reads its identity from these two.
        cp15_read   r7, MIDR
        cp15_write  r7, VPIDR
        cp15_read   r7, MPIDR
        cp15_write  r7, VMPIDR

        cp15_read   r7, ID_PFR1
        tst         r7, #ID_PFR1_GIC_MASK
        moveq       pc, lr
        cp15_read   r7, ICC_HSRE
        orr         r7, r7, #(ICC_HSRE_SRE | ICC_HSRE_ENABLE)
        cp15_write  r7, ICC_HSRE
        armv7       isb

        @ Secure firmware may hold SRE at 0, and ICH_HCR is then undefined.
        cp15_read   r7, ICC_HSRE
        tst         r7, #ICC_HSRE_SRE
        moveq       pc, lr
        mov         r7, #0
        cp15_write  r7, ICH_HCR
        mov         pc, lr
end_routine boot_hyp_stub_install

@ With every trap off, whatever arrives here is a hypervisor call.
@ Changes: r0
routine boot_hyp_stub_trap
        cmp         r0, #boot_hyp_call_set_vector_base
        bne         .Lother_call
        cp15_write  r1, HVBAR
        mov         r0, #0
        armv7       eret
.Lother_call:
        cmp         r0, #boot_hyp_call_jump
        moveq       pc, r1
        ldr         r0, =boot_hyp_call_failed
        armv7       eret
        .ltorg
end_routine boot_hyp_stub_trap

@ From a PL1 mode: makes the 32-byte-aligned table at r0 the HYP vectors.
@ Changes: r0 (0), r1
routine boot_hyp_set_vectors
        mov     r1, r0
        mov     r0, #boot_hyp_call_set_vector_base
        armv7   hvc 0
        mov     pc, lr
end_routine boot_hyp_set_vectors

@ From a PL1 mode: continues at r0 in HYP mode.
@ Changes: r0, r1
routine boot_hyp_jump
        mov     r1, r0
        mov     r0, #boot_hyp_call_jump
        armv7   hvc 0
        mov     pc, lr
end_routine boot_hyp_jump
