#include "boot/start.inc"

        .section .start.efi_enter, "ax"

@ The entry from the UEFI stub (kelvo/efi_enter.h): r0 = run address, r1 = devicetree, r2 = its
@ size. Sets up the register contract and joins the start code at the fix-up.
routine boot_efi_enter
        mov         r4, r0
        mov         r8, r1
        mov         r5, r2                      @ r5 = devicetree size: nothing called changes it

        @ The cache routines enable their CP15 barriers in SCTLR, which does not govern HYP mode.
        test_hyp_mode r0, cpsr
        bne         .Lclean_last_code
        cp15_read   r0, HSCTLR
        tst         r0, #HSCTLR_CP15BEN
        bne         .Lclean_last_code
        orr         r0, r0, #HSCTLR_CP15BEN
        cp15_write  r0, HSCTLR
        armv7       isb

.Lclean_last_code:
        @ Firmware need only clean an image as far as the point of unification. This stretch runs
        @ after the MMU goes off, so it has to be in memory.
        adr_far     r0, boot_call_cache_routine
        adr         r1, boot_efi_stack_distance
        bl          boot_cache_clean_flush

        mrs         r0, cpsr
        msr         spsr_cxsf, r0
        test_hyp_mode r0, cpsr
        bne         .Lstay_outside_hyp
        cp15_read   r0, HSCTLR
        tst         r0, #HSCTLR_M
        beq         .Lleave_hyp

        @ Stay in HYP mode, under the firmware's translation and caches.
        bic         r0, r0, #HSCTLR_TE
        cp15_write  r0, HSCTLR
        adr_far     r0, boot_handover_vectors
        cp15_write  r0, HVBAR
        armv7       isb
        b           .Lclean_devicetree

.Lleave_hyp:
        @ The boot path can turn the caches on for supervisor mode only.
        mov         r6, r4
        bl          boot_hyp_stub_install
        enter_supervisor_mode
        mov         r0, #PSR_MODE_HYP
        msr         spsr_cxsf, r0
        orr         r4, r6, #DEFERRED_CACHE
        b           .Lclean_devicetree

.Lstay_outside_hyp:
        cp15_read   r0, SCTLR
        tst         r0, #SCTLR_M
        orreq       r4, r4, #DEFERRED_CACHE

.Lclean_devicetree:
        mov         r0, r8
        add         r1, r8, r5
        bl          boot_cache_clean_flush

        resolve_distance r0, r1, boot_efi_stack_distance, boot_efi_stack_distance
        mov         sp, r0
        mov         r7, #BOOT_MACHINE_TYPE_NONE
        b           boot_fixup_and_decompress
end_routine boot_efi_enter

object boot_efi_stack_distance
        .word       boot_stack_top - boot_efi_stack_distance
end_object boot_efi_stack_distance
