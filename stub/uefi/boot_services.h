// The boot services, up to the last that the stub calls.
#pragma once

#include "stub/uefi/device_path.h"
#include "stub/uefi/memory.h"

constexpr uint32_t EVT_TIMER = 0x80000000;

enum EFI_TIMER_DELAY : uint32_t {
    TimerRelative = 2,
};

enum EFI_LOCATE_SEARCH_TYPE : uint32_t {
    ByProtocol = 2,
};

// Services are reached by offset, so each void pointer is a slot that keeps the members after it
// in place. The 24-byte header and two 4-byte pointers put AllocatePages at 32. To call another
// service, give its slot a type without moving it.
struct EFI_BOOT_SERVICES {
    EFI_TABLE_HEADER Hdr;
    void *RaiseTPL, *RestoreTPL;
    // Memory goes in as well as out: the highest acceptable address for AllocateMaxAddress, the
    // exact one for AllocateAddress.
    EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE, UINTN Pages,
                                EFI_PHYSICAL_ADDRESS* Memory);
    EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS Memory, UINTN Pages);
    // A buffer that is too small fails the call and sets MemoryMapSize to the size needed.
    // Allocating that buffer can itself lengthen the map, so leave room for more descriptors.
    EFI_STATUS (*GetMemoryMap)(UINTN* MemoryMapSize, EFI_MEMORY_DESCRIPTOR* MemoryMap,
                               UINTN* MapKey, UINTN* DescriptorSize, uint32_t* DescriptorVersion);
    EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE, UINTN Size, void** Buffer);
    EFI_STATUS (*FreePool)(void* Buffer);
    EFI_STATUS (*CreateEvent)(uint32_t Type, UINTN NotifyTpl,
                              void (*NotifyFunction)(EFI_EVENT, void*), void* NotifyContext,
                              EFI_EVENT* Event);
    // TriggerTime is in units of 100 ns, unlike Stall's microseconds: one second is 10,000,000
    // here.
    EFI_STATUS (*SetTimer)(EFI_EVENT, EFI_TIMER_DELAY, uint64_t TriggerTime);
    EFI_STATUS (*WaitForEvent)(UINTN NumberOfEvents, EFI_EVENT* Event, UINTN* Index);
    void* SignalEvent;
    EFI_STATUS (*CloseEvent)(EFI_EVENT);
    void* CheckEvent;
    void *InstallProtocolInterface, *ReinstallProtocolInterface, *UninstallProtocolInterface;
    EFI_STATUS (*HandleProtocol)(EFI_HANDLE, const EFI_GUID* Protocol, void** Interface);
    void *Reserved, *RegisterProtocolNotify;
    // BufferSize counts bytes, not handles.
    EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID* Protocol, void* SearchKey,
                               UINTN* BufferSize, EFI_HANDLE* Buffer);
    // On success DevicePath is moved on to the part of the path that the found device doesn't
    // cover.
    EFI_STATUS (*LocateDevicePath)(const EFI_GUID* Protocol,
                                   const EFI_DEVICE_PATH_PROTOCOL** DevicePath, EFI_HANDLE* Device);
    // The firmware keeps the pointer and not a copy, so the table's memory must outlive the call.
    // A null Table removes the entry.
    EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID*, void* Table);
    void *LoadImage, *StartImage, *Exit, *UnloadImage;
    // MapKey must come from the latest GetMemoryMap. An allocation in between makes it stale and
    // the call fails; the map must then be fetched again. After success no boot service may be
    // called.
    EFI_STATUS (*ExitBootServices)(EFI_HANDLE ImageHandle, UINTN MapKey);
    void* GetNextMonotonicCount;
    EFI_STATUS (*Stall)(UINTN Microseconds);
    void *SetWatchdogTimer, *ConnectController;
    // A null DriverImageHandle means every driver that manages the controller, and a null
    // ChildHandle every child.
    EFI_STATUS (*DisconnectController)(EFI_HANDLE ControllerHandle, EFI_HANDLE DriverImageHandle,
                                       EFI_HANDLE ChildHandle);
    void *OpenProtocol, *CloseProtocol, *OpenProtocolInformation;
    void *ProtocolsPerHandle, *LocateHandleBuffer;
    EFI_STATUS (*LocateProtocol)(const EFI_GUID* Protocol, void* Registration, void** Interface);
};
UEFI_ASSERT_SIZE(EFI_BOOT_SERVICES, 176);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, AllocatePages, 32);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, FreePages, 36);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, GetMemoryMap, 40);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, AllocatePool, 44);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, FreePool, 48);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, CreateEvent, 52);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, SetTimer, 56);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, WaitForEvent, 60);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, CloseEvent, 68);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, HandleProtocol, 88);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, LocateHandle, 100);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, LocateDevicePath, 104);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, InstallConfigurationTable, 108);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, ExitBootServices, 128);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, Stall, 136);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, DisconnectController, 148);
UEFI_ASSERT_OFFSET(EFI_BOOT_SERVICES, LocateProtocol, 172);
