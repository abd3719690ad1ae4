@ What UEFI firmware reads: a PE32 application without relocations, in which every file offset
@ equals its relative virtual address. The sizes come from the linker script.
#include "arm/macros.inc"
#include "kelvo/layout.h"

#define IMAGE_FILE_MACHINE_THUMB 0x01c2         /* UEFI's type for all 32-bit ARM code */
#define IMAGE_FILE_EXECUTABLE_IMAGE 0x0002
#define IMAGE_FILE_LINE_NUMS_STRIPPED 0x0004
#define IMAGE_FILE_32BIT_MACHINE 0x0100
#define IMAGE_FILE_DEBUG_STRIPPED 0x0200
#define IMAGE_NT_OPTIONAL_HDR32_MAGIC 0x010b
#define IMAGE_SUBSYSTEM_EFI_APPLICATION 10
#define IMAGE_SCN_CNT_CODE 0x00000020
#define IMAGE_SCN_CNT_INITIALIZED_DATA 0x00000040
#define IMAGE_SCN_MEM_EXECUTE 0x20000000
#define IMAGE_SCN_MEM_READ 0x40000000
#define IMAGE_SCN_MEM_WRITE 0x80000000

@ Up to the base relocations. The fifth is where a signing tool enters its certificate.
#define DATA_DIRECTORY_COUNT 6

.macro section_header name, offset, memory_size, file_size, characteristics
        .ascii  "\name\0\0\0"                   @ Name: five characters, padded to eight
        .word   \memory_size                    @ VirtualSize
        .word   \offset                         @ VirtualAddress
        .word   \file_size                      @ SizeOfRawData
        .word   \offset                         @ PointerToRawData
        .word   0, 0                            @ PointerToRelocations, PointerToLinenumbers
        .hword  0, 0                            @ NumberOfRelocations, NumberOfLinenumbers
        .word   \characteristics
.endm

        .section .header.pe, "ax"

object stub_pe_header
        .ascii  "PE\0\0"
        .hword  IMAGE_FILE_MACHINE_THUMB        @ Machine
        .hword  2                               @ NumberOfSections
        .word   0                               @ TimeDateStamp
        .word   0, 0                            @ PointerToSymbolTable, NumberOfSymbols
        .hword  .Lsections - .Loptional_header  @ SizeOfOptionalHeader
        @ Characteristics. Without IMAGE_FILE_RELOCS_STRIPPED, firmware may load it anywhere.
        .hword  IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_LINE_NUMS_STRIPPED | \
                IMAGE_FILE_32BIT_MACHINE | IMAGE_FILE_DEBUG_STRIPPED

.Loptional_header:
        .hword  IMAGE_NT_OPTIONAL_HDR32_MAGIC   @ Magic
        .byte   2, 20                           @ linker version
        .word   boot_code_size                  @ SizeOfCode
        .word   boot_data_memory_size           @ SizeOfInitializedData
        .word   0                               @ SizeOfUninitializedData
        .word   stub_firmware_entry             @ AddressOfEntryPoint
        .word   BOOT_CODE_OFFSET                @ BaseOfCode
        .word   boot_data_start                 @ BaseOfData
        .word   0                               @ ImageBase
        .word   BOOT_SECTION_ALIGNMENT          @ SectionAlignment
        .word   BOOT_FILE_ALIGNMENT             @ FileAlignment
        .hword  0, 0                            @ operating-system version
        .hword  1, 0                            @ image version
        .hword  0, 0                            @ subsystem version
        .word   0                               @ Win32VersionValue
        .word   boot_image_memory_size          @ SizeOfImage
        .word   BOOT_CODE_OFFSET                @ SizeOfHeaders
        .word   0                               @ CheckSum
        .hword  IMAGE_SUBSYSTEM_EFI_APPLICATION @ Subsystem
        .hword  0                               @ DllCharacteristics
        .word   0, 0, 0, 0                      @ stack and heap, reserve and commit
        .word   0                               @ LoaderFlags
        .word   DATA_DIRECTORY_COUNT            @ NumberOfRvaAndSizes
        .space  8 * DATA_DIRECTORY_COUNT

.Lsections:
        section_header .text, BOOT_CODE_OFFSET, boot_code_size, boot_code_size, \
                (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_MEM_READ)
        section_header .data, boot_data_start, boot_data_memory_size, boot_data_file_size, \
                (IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE)
end_object stub_pe_header

        @ Fill. Nothing reads or runs it.
        armv7   nop
        armv7   nop
