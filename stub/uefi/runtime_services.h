// The runtime services, up to the last that the stub calls.
#pragma once

#include "stub/uefi/memory.h"

constexpr EFI_GUID EFI_GLOBAL_VARIABLE = {
    0x8be4df61, 0x93ca, 0x11d2, {0xaa, 0x0d, 0x00, 0xe0, 0x98, 0x03, 0x2b, 0x8c}};

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 1U << 0;

// Unlike the boot services, these stay callable after ExitBootServices.
struct EFI_RUNTIME_SERVICES {
    EFI_TABLE_HEADER Hdr;
    void *GetTime, *SetTime, *GetWakeupTime, *SetWakeupTime;
    // Takes the map with VirtualStart filled in for the runtime regions, and can succeed just once
    // per boot. From then on the firmware expects to be called at its virtual addresses.
    EFI_STATUS (*SetVirtualAddressMap)(UINTN MemoryMapSize, UINTN DescriptorSize,
                                       uint32_t DescriptorVersion,
                                       EFI_MEMORY_DESCRIPTOR* VirtualMap);
    void* ConvertPointer;
    // DataSize is the buffer's size on entry and the variable's on return, also when the buffer
    // was too small.
    EFI_STATUS (*GetVariable)(const CHAR16* VariableName, const EFI_GUID* VendorGuid,
                              uint32_t* Attributes, UINTN* DataSize, void* Data);
};
UEFI_ASSERT_SIZE(EFI_RUNTIME_SERVICES, 56);
UEFI_ASSERT_OFFSET(EFI_RUNTIME_SERVICES, SetVirtualAddressMap, 40);
UEFI_ASSERT_OFFSET(EFI_RUNTIME_SERVICES, GetVariable, 48);
