@ From the loader's jump to the decompressed kernel. Until the fix-up, nothing here or in what it
@ calls uses a global variable or an absolute address.
#include "boot/start.inc"

#define MEMORY_START_GUESS_MASK 0xf8000000      /* a multiple of 128 MiB */
#define MOVE_BLOCK_SIZE 32

@ A run address this far above the variables has its page table clear of stack and work memory.
#define DEFERRAL_DISTANCE (0x100000 + BOOT_PAGE_TABLE_SIZE)

@ The payload's size word follows the stream directly, so it may be unaligned.
@ Changes: rd, r0, r2
.macro read_kernel_length rd
        resolve_distance r0, r2, .Lsize_word_distance, .Lsize_word_distance
        ldrb    \rd, [r0]
        .irp    byte, 1, 2, 3
        ldrb    r2, [r0, #\byte]
        orr     \rd, \rd, r2, lsl #(8 * \byte)
        .endr
.endm

@ Changes: sp, r0, r1
.macro reset_stack
        resolve_distance r0, r1, .Lstack_top_distance, .Lstack_top_distance
        mov     sp, r0
.endm

        .section .start.entry, "ax"

@ The boot loader's entry: r1 = machine type number, r2 = devicetree address, MMU off, any mode.
routine boot_start
        @ FIQ mode banks r8 to r12, so what must outlive the mode switch waits in r5 to r7.
        mrs     r5, cpsr
        bl      boot_hyp_stub_install
        mov     r7, r1
        mov     r6, r2

        tst     r5, #PSR_MODE_PRIVILEGED_BITS
        bne     .Lprivileged
        mov     r0, #SEMIHOSTING_ENTER_SUPERVISOR
        svc     #SEMIHOSTING_SVC
.Lprivileged:
        enter_supervisor_mode
        msr     spsr_cxsf, r5
        mov     r8, r6

        reset_stack
        mov     r0, pc
        and     r0, r0, #MEMORY_START_GUESS_MASK
        mov     r1, r8
        bl      boot_choose_memory_start
        add     r4, r0, #BOOT_KERNEL_TEXT_OFFSET

        @ The page table goes just below the run address. Where that could be inside this image,
        @ the caches wait until the image is out of the way.
        ldr     r1, .Ldeferral_headroom
        adr     r2, boot_move_if_overlapping - 8
        add     r1, r1, r2
        cmp     pc, r4
        cmplo   r4, r1
        orrlo   r4, r4, #DEFERRED_CACHE
        blhs    boot_cache_on
        @ Falls through.
end_routine boot_start

@ The restart point. Moves the image above the kernel's end when the two would overlap; the new
@ copy starts here again and finds that they no longer do.
routine boot_move_if_overlapping
        reset_stack
        resolve_distance r6, r0, .Ldata_end_distance, .Lstack_top_distance
        read_kernel_length r9

        @ Do the work memory and the page table fit between the stack and the kernel?
        subs    r0, r4, sp
        cmphs   r0, #(BOOT_WORK_MEMORY_SIZE + BOOT_PAGE_TABLE_SIZE)
        bhs     boot_fixup_and_decompress

        @ Does the kernel cover only code that has finished running?
        add     r9, r4, r9
        adr     r0, boot_fixup_and_decompress
        cmp     r9, r0
        bls     boot_fixup_and_decompress

        add     r9, r9, #BOOT_MOVE_MARGIN
        bic     r9, r9, #(BOOT_MOVE_ALIGNMENT - 1)      @ r9 = destination
        adr     r5, boot_move_if_overlapping
        bic     r5, r5, #(MOVE_BLOCK_SIZE - 1)          @ r5 = source

        @ The copy may overwrite the old HYP stub, so this is the last chance to call it.
        test_hyp_mode r0, spsr
        bne     .Lcopy
        adr_far r0, boot_hyp_stub_vectors
        sub     r0, r0, r5
        add     r0, r0, r9
        bl      boot_hyp_set_vectors

.Lcopy:
        sub     r0, r6, r5
        add     r0, r0, #(MOVE_BLOCK_SIZE - 1)
        bic     r0, r0, #(MOVE_BLOCK_SIZE - 1)
        add     r6, r5, r0
        add     r9, r9, r0
.Lcopy_block:                                           @ downwards: the copies may overlap
        ldmdb   r6!, {r0-r3, r10-r12, lr}
        stmdb   r9!, {r0-r3, r10-r12, lr}
        cmp     r6, r5
        bhi     .Lcopy_block

        sub     r6, r9, r5                              @ r6 = distance between the copies
        mov     r0, r9
        add     r1, sp, r6
        bl      boot_cache_clean_flush
        adr     r0, boot_move_if_overlapping
        add     pc, r0, r6
end_routine boot_move_if_overlapping

@ Where both roads meet. The kernel may overwrite everything below this label.
routine boot_fixup_and_decompress
        adr     r0, boot_start_literals
        ldmia   r0, {r1, r2, r3, r5, r6}
        subs    r0, r0, r1                              @ r0 = load offset
        beq     .Lclear
        add     r2, r2, r0
        add     r3, r3, r0
        add     r5, r5, r0
        add     r6, r6, r0
.Ladjust_slot:
        ldr     r1, [r5]
        add     r1, r1, r0
        str     r1, [r5], #4
        cmp     r5, r6
        blo     .Ladjust_slot

.Lclear:
        mov     r0, #0
        mov     r1, #0
        mov     r5, #0
        mov     r6, #0
.Lclear_block:                                          @ may run on into the empty stack
        stmia   r2!, {r0, r1, r5, r6}
        cmp     r2, r3
        blo     .Lclear_block

        tst     r4, #DEFERRED_CACHE
        bic     r4, r4, #DEFERRED_CACHE
        blne    boot_cache_on

        mov     r0, r4
        mov     r1, sp
        add     r2, sp, #BOOT_WORK_MEMORY_SIZE
        mov     r3, r7
        bl      boot_decompress_payload

        read_kernel_length r1
        mov     r0, r4
        add     r1, r4, r1
        bl      boot_cache_clean_flush

        @ The image may lie in the kernel's zero-initialised data, where a line left dirty would be
        @ written back over the kernel's variables. Nothing may store from here on.
        resolve_distance r0, r1, .Lgot_distance, .Lgot_distance
        add     r1, sp, #BOOT_WORK_MEMORY_SIZE
        bl      boot_cache_clean_flush
        b       boot_hand_over
end_routine boot_fixup_and_decompress

object boot_start_literals
        @ Link-time addresses, loaded together by the fix-up.
        .word   boot_start_literals
        .word   boot_zero_init_area
        .word   boot_zero_init_area_end
        .word   boot_got
        .word   boot_got_end
.Lstack_top_distance:
        .word   boot_stack_top - .Lstack_top_distance
.Ldata_end_distance:
        .word   boot_data_end - .Lstack_top_distance
.Ldeferral_headroom:
        .word   boot_zero_init_area_end - boot_move_if_overlapping + DEFERRAL_DISTANCE
.Lsize_word_distance:
        .word   boot_payload_size_word - .Lsize_word_distance
.Lgot_distance:
        .word   boot_got - .Lgot_distance
end_object boot_start_literals
