/*
 * Lays out what the firmware records about a running image, including the device it was loaded
 * from and its command line.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr EFI_GUID EFI_LOADED_IMAGE_PROTOCOL_GUID = {
    0x5b1b31a1, 0x9562, 0x11d2, {0x8e, 0x3f, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};

// Up to the last member that the stub reads.
struct EFI_LOADED_IMAGE_PROTOCOL {
    uint32_t Revision;
    EFI_HANDLE ParentHandle;
    void* SystemTable;
    EFI_HANDLE DeviceHandle;
    void* FilePath;
    void* Reserved;
    // Counts bytes, not characters: a command line of 10 CHAR16 has 20.
    uint32_t LoadOptionsSize;
    const void* LoadOptions;
};
UEFI_ASSERT_SIZE(EFI_LOADED_IMAGE_PROTOCOL, 32);
UEFI_ASSERT_OFFSET(EFI_LOADED_IMAGE_PROTOCOL, DeviceHandle, 12);
UEFI_ASSERT_OFFSET(EFI_LOADED_IMAGE_PROTOCOL, LoadOptionsSize, 24);
UEFI_ASSERT_OFFSET(EFI_LOADED_IMAGE_PROTOCOL, LoadOptions, 28);
