/*
 * Lays out the root record of the firmware, from which the consoles, both sets of services and the
 * array of configuration tables are reached.
 */
#pragma once

#include "stub/uefi/boot_services.h"
#include "stub/uefi/console.h"
#include "stub/uefi/runtime_services.h"

// Stored low byte first, so 0x49, the 'I', comes first in memory and the text reads forwards.
constexpr uint64_t EFI_SYSTEM_TABLE_SIGNATURE = 0x5453595320494249; // "IBI SYST"

struct EFI_CONFIGURATION_TABLE {
    EFI_GUID VendorGuid;
    void* VendorTable;
};
UEFI_ASSERT_SIZE(EFI_CONFIGURATION_TABLE, 20);
UEFI_ASSERT_OFFSET(EFI_CONFIGURATION_TABLE, VendorTable, 16);

struct EFI_SYSTEM_TABLE {
    EFI_TABLE_HEADER Hdr;
    CHAR16* FirmwareVendor;
    uint32_t FirmwareRevision;
    EFI_HANDLE ConsoleInHandle;
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
    EFI_HANDLE ConsoleOutHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
    EFI_HANDLE StandardErrorHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
    // After SetVirtualAddressMap this pointer and ConfigurationTable hold virtual addresses.
    EFI_RUNTIME_SERVICES* RuntimeServices;
    EFI_BOOT_SERVICES* BootServices;
    UINTN NumberOfTableEntries;
    // An array of NumberOfTableEntries records of 20 bytes. The test kernel finds both members by
    // their offsets, 64 and 68.
    EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
UEFI_ASSERT_SIZE(EFI_SYSTEM_TABLE, 72);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, ConIn, 36);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, ConOut, 44);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, RuntimeServices, 56);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, BootServices, 60);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, NumberOfTableEntries, 64);
UEFI_ASSERT_OFFSET(EFI_SYSTEM_TABLE, ConfigurationTable, 68);
