/*
 * Declares access to a PCI device's configuration space and its location, through the protocol on
 * that device's handle.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr EFI_GUID EFI_PCI_IO_PROTOCOL_GUID = {
    0x4cf5b200, 0x68b8, 0x4ca5, {0x9e, 0xec, 0xb2, 0x3e, 0x3f, 0x50, 0x02, 0x9a}};

// The value is the power of two of the access size in bytes, so 1 means 2 bytes. Count is in such
// units but Offset in bytes: Count 2 at Offset 4 covers bytes 4 to 7.
enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
    EfiPciIoWidthUint16 = 1,
};

struct EFI_PCI_IO_PROTOCOL;

using EFI_PCI_IO_PROTOCOL_CONFIG = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* This,
                                                  EFI_PCI_IO_PROTOCOL_WIDTH Width, uint32_t Offset,
                                                  UINTN Count, void* Buffer);

struct EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS {
    EFI_PCI_IO_PROTOCOL_CONFIG Read;
    EFI_PCI_IO_PROTOCOL_CONFIG Write;
};
UEFI_ASSERT_SIZE(EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS, 8);
UEFI_ASSERT_OFFSET(EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS, Write, 4);

// Up to the last member that the stub calls.
struct EFI_PCI_IO_PROTOCOL {
    // Mem and Io are each a read and a write pointer. These six pointers put Pci at 24.
    void *PollMem, *PollIo, *Mem[2], *Io[2];
    EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS Pci;
    void *CopyMem, *Map, *Unmap, *AllocateBuffer, *FreeBuffer, *Flush;
    EFI_STATUS (*GetLocation)(EFI_PCI_IO_PROTOCOL* This, UINTN* SegmentNumber, UINTN* BusNumber,
                              UINTN* DeviceNumber, UINTN* FunctionNumber);
};
UEFI_ASSERT_SIZE(EFI_PCI_IO_PROTOCOL, 60);
UEFI_ASSERT_OFFSET(EFI_PCI_IO_PROTOCOL, Pci, 24);
UEFI_ASSERT_OFFSET(EFI_PCI_IO_PROTOCOL, GetLocation, 56);
