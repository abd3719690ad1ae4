/*
 * Declares the way from a volume to a file's bytes: OpenVolume gives the root directory, Open on
 * that gives a file, and GetInfo and Read take the file's size and contents. Each handle opened
 * needs its own Close.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr EFI_GUID EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID = {
    0x964e5b22, 0x6459, 0x11d2, {0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};
constexpr EFI_GUID EFI_FILE_INFO_ID = {
    0x09576e92, 0x6d3f, 0x11d2, {0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};

constexpr uint64_t EFI_FILE_MODE_READ = 1;

// Up to the last member that the stub calls.
struct EFI_FILE_PROTOCOL {
    uint64_t Revision;
    EFI_STATUS (*Open)(EFI_FILE_PROTOCOL* This, EFI_FILE_PROTOCOL** NewHandle,
                       const CHAR16* FileName, uint64_t OpenMode, uint64_t Attributes);
    EFI_STATUS (*Close)(EFI_FILE_PROTOCOL* This);
    void* Delete;
    // BufferSize holds the room on entry and the bytes read on return, which may be fewer. At the
    // end of the file it becomes 0 and the call still succeeds.
    EFI_STATUS (*Read)(EFI_FILE_PROTOCOL* This, UINTN* BufferSize, void* Buffer);
    void *Write, *GetPosition, *SetPosition;
    EFI_STATUS (*GetInfo)(EFI_FILE_PROTOCOL* This, const EFI_GUID* InformationType,
                          UINTN* BufferSize, void* Buffer);
};
UEFI_ASSERT_SIZE(EFI_FILE_PROTOCOL, 40);
UEFI_ASSERT_OFFSET(EFI_FILE_PROTOCOL, Open, 8);
UEFI_ASSERT_OFFSET(EFI_FILE_PROTOCOL, Close, 12);
UEFI_ASSERT_OFFSET(EFI_FILE_PROTOCOL, Read, 20);
UEFI_ASSERT_OFFSET(EFI_FILE_PROTOCOL, GetInfo, 36);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
    uint64_t Revision;
    EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* This, EFI_FILE_PROTOCOL** Root);
};
UEFI_ASSERT_SIZE(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, 16);
UEFI_ASSERT_OFFSET(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, OpenVolume, 8);

// With room for a name of 255 characters.
struct EFI_FILE_INFO {
    // The size of this record with its name, whereas FileSize is that of the contents.
    uint64_t Size;
    uint64_t FileSize;
    uint64_t PhysicalSize;
    uint8_t CreateTime[16], LastAccessTime[16], ModificationTime[16];
    uint64_t Attribute;
    // The terminating null takes the last of the 256 places: 80 + 256 * 2 = 592 bytes.
    CHAR16 FileName[256];
};
UEFI_ASSERT_SIZE(EFI_FILE_INFO, 592);
UEFI_ASSERT_OFFSET(EFI_FILE_INFO, FileSize, 8);
UEFI_ASSERT_OFFSET(EFI_FILE_INFO, FileName, 80);
