/*
 * Defines the memory types, the page size and the descriptor that the boot and runtime services
 * share.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr uint32_t EFI_PAGE_SIZE = 4096;
// Marks regions that the firmware still uses after ExitBootServices. These need a virtual address
// before SetVirtualAddressMap.
constexpr uint64_t EFI_MEMORY_RUNTIME = uint64_t{1} << 63;

enum EFI_ALLOCATE_TYPE : uint32_t {
    AllocateMaxAddress = 1,
    AllocateAddress = 2,
};

enum EFI_MEMORY_TYPE : uint32_t {
    EfiLoaderData = 2,
    EfiRuntimeServicesData = 6,
    EfiConventionalMemory = 7,
    EfiACPIReclaimMemory = 9,
};

// A memory map's descriptors may lie further apart than this record's size.
struct EFI_MEMORY_DESCRIPTOR {
    // Four bytes of padding follow, as PhysicalStart is aligned to 8.
    EFI_MEMORY_TYPE Type;
    EFI_PHYSICAL_ADDRESS PhysicalStart;
    uint64_t VirtualStart;
    uint64_t NumberOfPages;
    uint64_t Attribute;
};
UEFI_ASSERT_SIZE(EFI_MEMORY_DESCRIPTOR, 40);
UEFI_ASSERT_OFFSET(EFI_MEMORY_DESCRIPTOR, PhysicalStart, 8);
UEFI_ASSERT_OFFSET(EFI_MEMORY_DESCRIPTOR, VirtualStart, 16);
UEFI_ASSERT_OFFSET(EFI_MEMORY_DESCRIPTOR, NumberOfPages, 24);
UEFI_ASSERT_OFFSET(EFI_MEMORY_DESCRIPTOR, Attribute, 32);
