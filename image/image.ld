/* The image is linked at 0 and is its own memory image: an address here is a file offset, and the
 * distance from wherever the file was loaded. */
#include "arm/registers.h"
#include "kelvo/layout.h"

OUTPUT_FORMAT("elf32-littlearm")
ENTRY(boot_image_header)

/* Nothing calls these. They stay for whoever turns on a compiler guard while chasing a fault. */
EXTERN(boot_div0_failure boot_stack_guard_failure boot_overflow_failure)
/* Ours, not the one in libgcc that returns. */
EXTERN(__aeabi_idiv0)

SECTIONS
{
    .header 0 : {
        KEEP(*(.header.boot))
        KEEP(*(.header.pe))
    }

    .start BOOT_CODE_OFFSET : {
        *(.start.entry)
        *(.start.cache_on)
        *(.start.cache_on.routines)
        *(.start.processor_table)
        boot_processor_table_end = .;
        *(.start.cache_off)
        *(.start.cache_off.routines)
        *(.start.cache_flush)
        *(.start.cache_flush.routines)
        boot_cache_code_end = .;
        *(.start.handover)
        *(.start.efi_enter)
    }

    /* Three kinds of code, kept apart for the rules at the end of this file. */
    .text.early : {
        *libboot.a:*(.text .text.*)
        *libfdt.a:*(.text .text.*)
        *libfreestanding.a:*(.text .text.*)
    }
    .text.stub : {
        *libstub.a:*(.text .text.*)
        *libgcc.a:*(.text .text.*)
    }
    .text.decompress : {
        *(.text .text.*)
    }

    .size_table : { KEEP(*(.size_table)) }
    .rodata : { *(.rodata .rodata.*) }
    .payload : { *(.payload) }

    /* UEFI firmware maps everything above read-only, and everything below as writable data. */
    .boot_got ALIGN(BOOT_SECTION_ALIGNMENT) : {
        boot_data_start = .;
        *(.boot_got)
        boot_got_end = .;
    }
    /* The stub runs before anything is cleared, so even its zeros are stored in the file. */
    .data : {
        *libstub.a:*(.data .data.*)
        *libstub.a:*(.bss .bss.*)
        . = ALIGN(BOOT_FILE_ALIGNMENT);
        boot_data_end = .;
    }
    .zero_init (NOLOAD) : {
        boot_zero_init_area = .;
        *libdecompress.a:*(.bss .bss.*)
        boot_zero_init_area_end = .;
    }
    .stack (NOLOAD) : ALIGN(8) {
        boot_stack = .;
        . += BOOT_STACK_SIZE;
        boot_stack_top = .;
    }
    .work_memory (NOLOAD) : {
        . += BOOT_WORK_MEMORY_SIZE;
        boot_work_memory_end = .;
    }
    boot_image_memory_size = ABSOLUTE(ALIGN(BOOT_FILE_ALIGNMENT));

    .stray_data : { *(.data .data.* .bss .bss.* COMMON .got .got.* .init_array .init_array.*) }
    /DISCARD/ : { *(.ARM.exidx* .ARM.extab* .comment .note.*) }
}

boot_code_size = ABSOLUTE(boot_data_start) - BOOT_CODE_OFFSET;
boot_data_file_size = ABSOLUTE(boot_data_end) - ABSOLUTE(boot_data_start);
boot_data_memory_size = boot_image_memory_size - ABSOLUTE(boot_data_start);

ASSERT(boot_start == BOOT_CODE_OFFSET
       && boot_start < boot_move_if_overlapping
       && boot_move_if_overlapping < boot_fixup_and_decompress
       && boot_fixup_and_decompress < boot_start_literals
       && boot_start_literals < boot_cache_on
       && boot_cache_on < boot_build_page_table
       && boot_build_page_table < boot_call_cache_routine
       && boot_call_cache_routine < boot_processor_table
       && boot_processor_table < boot_cache_off
       && boot_cache_off < boot_v7_mmu_cache_off
       && boot_v7_mmu_cache_off < boot_cache_clean_flush
       && boot_cache_clean_flush < boot_v7_cache_flush
       && boot_v7_cache_flush < boot_cache_code_end
       && boot_cache_code_end <= boot_hand_over
       && boot_hand_over < boot_handover_vectors
       && boot_handover_vectors < boot_enter_kernel
       && boot_enter_kernel < boot_enter_kernel_from_hyp
       && boot_enter_kernel_from_hyp < boot_efi_enter
       && boot_efi_enter < boot_efi_stack_distance
       && boot_efi_stack_distance < boot_hyp_stub_vectors,
       "the start code is out of order: the move and the clean in boot_efi_enter depend on it")

ASSERT(boot_cache_code_end - boot_fixup_and_decompress + BOOT_MOVE_ALIGNMENT - 1
       <= BOOT_MOVE_MARGIN,
       "the moved copy could overwrite cache code that still runs from the old place")

ASSERT(ABSOLUTE(boot_handover_vectors) % HVBAR_ALIGNMENT == 0
       && ABSOLUTE(boot_hyp_stub_vectors) % HVBAR_ALIGNMENT == 0,
       "a HYP vector table is not aligned to 32 bytes")

ASSERT(ABSOLUTE(boot_mmu_enable_block) % 32 == 0,
       "the instructions that enable the MMU are not aligned to a 32-byte block")

ASSERT((ABSOLUTE(boot_processor_table_end) - ABSOLUTE(boot_processor_table)) % 20 == 0,
       "boot_processor_table is not made of 20-byte rows")

ASSERT(boot_work_memory_end - boot_data_end == BOOT_RAM_AFTER_FILE,
       "the RAM needed after the file is no longer what loaders are told to leave")

ASSERT(SIZEOF(.stray_data) == 0,
       "a stray variable, constructor or compiler-made GOT: nothing would set it up")

/* The boot path runs on ARMv4, and so calls neither the stub nor libgcc. */
NOCROSSREFS_TO(.text.stub .start .text.early .text.decompress)
/* What may run before the fix-up uses neither boot_got nor anything that needs the fix-up. */
NOCROSSREFS_TO(.boot_got .text.early .text.stub)
NOCROSSREFS_TO(.zero_init .text.early .text.stub .text.decompress)
NOCROSSREFS_TO(.text.decompress .text.early .text.stub)
