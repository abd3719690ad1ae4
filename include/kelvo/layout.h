// The fixed numbers of the image and of its kernel's memory. For C++, assembly, the linker script
// and the packing scripts.
#pragma once

#define BOOT_IMAGE_MAGIC 0x016f2818
#define BOOT_IMAGE_BYTE_ORDER_MARKER 0x04030201
#define BOOT_IMAGE_TABLE_MARKER 0x45454545
#define BOOT_IMAGE_TABLE_TAG 0x5a53584b // "KXSZ"

#define BOOT_CODE_OFFSET 0x1000
#define BOOT_SECTION_ALIGNMENT 0x1000
#define BOOT_FILE_ALIGNMENT 0x200

#define BOOT_STACK_SIZE 0x1000
#define BOOT_WORK_MEMORY_SIZE 0x10000
#define BOOT_PAGE_TABLE_SIZE 0x4000

// What loaders are told to leave free after the file: variables, stack and work memory.
#define BOOT_RAM_AFTER_FILE 0x11418

// A moved image starts this far above the kernel's end, rounded down to the alignment.
#define BOOT_MOVE_MARGIN 0x900
#define BOOT_MOVE_ALIGNMENT 256

// The kernel runs at the text offset above a memory start with this alignment.
#define BOOT_KERNEL_ALIGNMENT 0x200000
#define BOOT_KERNEL_TEXT_OFFSET 0x8000

// The most that a kernel and its zero-initialised data may occupy: under UEFI, the room from the
// run address to the end of the region that the stub reserves.
#define BOOT_KERNEL_MAX_SIZE 0x1ffb000

// The machine type number of a kernel that UEFI firmware started.
#define BOOT_MACHINE_TYPE_NONE 0xffffffff
