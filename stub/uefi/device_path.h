/*
 * Lays out device path nodes, which lie end to end until one of the end type and subtype.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7f;
constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xff;

// The header of a node.
struct EFI_DEVICE_PATH_PROTOCOL {
    uint8_t Type;
    uint8_t SubType;
    // Two bytes, low one first, so a node needs no alignment. The header counts: a
    // VENDOR_DEVICE_PATH has {20, 0}.
    uint8_t Length[2];
};
UEFI_ASSERT_SIZE(EFI_DEVICE_PATH_PROTOCOL, 4);
UEFI_ASSERT_OFFSET(EFI_DEVICE_PATH_PROTOCOL, Length, 2);

struct VENDOR_DEVICE_PATH {
    EFI_DEVICE_PATH_PROTOCOL Header;
    EFI_GUID Guid;
};
UEFI_ASSERT_SIZE(VENDOR_DEVICE_PATH, 20);
UEFI_ASSERT_OFFSET(VENDOR_DEVICE_PATH, Guid, 4);
