/*
 * Declares the protocol that hands over a file by device path. A first call with a null Buffer
 * fails but sets BufferSize; the second loads.
 */
#pragma once

#include "stub/uefi/device_path.h"

constexpr EFI_GUID EFI_LOAD_FILE2_PROTOCOL_GUID = {
    0x4006c0c1, 0xfcb3, 0x403e, {0x99, 0x6d, 0x4a, 0x6c, 0x87, 0x24, 0xe0, 0x6d}};

struct EFI_LOAD_FILE2_PROTOCOL {
    EFI_STATUS (*LoadFile)(EFI_LOAD_FILE2_PROTOCOL* This, const EFI_DEVICE_PATH_PROTOCOL* FilePath,
                           BOOLEAN BootPolicy, UINTN* BufferSize, void* Buffer);
};
UEFI_ASSERT_SIZE(EFI_LOAD_FILE2_PROTOCOL, 4);
