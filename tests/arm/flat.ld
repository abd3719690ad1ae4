ENTRY(entry)

SECTIONS
{
    .text 0 : {
        KEEP(*(.entry))
        *(.text .text.* .rodata .rodata.*)
    }
    .variables : { *(.data .data.* .bss .bss.*) }
    /DISCARD/ : { *(.ARM.exidx*) }
}

ASSERT(SIZEOF(.variables) == 0, "a flat program has no variables and no pointers in its data")
