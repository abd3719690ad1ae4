// The UEFI standard's basic types. This folder declares only what the stub uses, under the
// standard's names; a service that it never calls is a plain pointer that holds the place.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The layouts are those of 32-bit firmware, and hold wherever pointers have that size.
#define UEFI_ASSERT_SIZE(record, size) static_assert(sizeof(void*) != 4 || sizeof(record) == (size))
#define UEFI_ASSERT_OFFSET(record, member, offset)                                                 \
    static_assert(sizeof(void*) != 4 || offsetof(record, member) == (offset))

using BOOLEAN = uint8_t;
using CHAR16 = char16_t;
using UINTN = uintptr_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_PHYSICAL_ADDRESS = uint64_t;

constexpr BOOLEAN FALSE = 0;

enum EFI_STATUS : uint32_t {
    EFI_SUCCESS = 0,
    EFI_LOAD_ERROR = 0x80000001,
    EFI_INVALID_PARAMETER = 0x80000002,
    EFI_UNSUPPORTED = 0x80000003,
    EFI_BUFFER_TOO_SMALL = 0x80000005,
    EFI_OUT_OF_RESOURCES = 0x80000009,
    EFI_NOT_FOUND = 0x8000000e,
    EFI_TIMEOUT = 0x80000012,
};

struct EFI_GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
UEFI_ASSERT_SIZE(EFI_GUID, 16);
UEFI_ASSERT_OFFSET(EFI_GUID, Data4, 8);

struct EFI_TABLE_HEADER {
    uint64_t Signature;
    uint32_t Revision;
    uint32_t HeaderSize;
    uint32_t CRC32;
    uint32_t Reserved;
};
UEFI_ASSERT_SIZE(EFI_TABLE_HEADER, 24);
