#include "stub/pci.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/uefi/pci_io.h"

namespace {

constexpr uint32_t command_register = 0x04;
constexpr uint16_t command_bus_master = 1U << 2;

constexpr uint32_t class_register = 0x0a; // the sub-class, then the base class
constexpr uint16_t class_vga_controller = 0x0300;
constexpr uint16_t class_pci_bridge = 0x0604;

EFI_PCI_IO_PROTOCOL* open_device(EFI_HANDLE handle) {
    EFI_PCI_IO_PROTOCOL* device = nullptr;
    const EFI_STATUS status = stub_handle_protocol(handle, EFI_PCI_IO_PROTOCOL_GUID, &device);
    return status == EFI_SUCCESS ? device : nullptr;
}

bool read_register(EFI_PCI_IO_PROTOCOL* device, uint32_t offset, uint16_t* value) {
    return device->Pci.Read(device, EfiPciIoWidthUint16, offset, 1, value) == EFI_SUCCESS;
}

bool is_behind_bridge(EFI_PCI_IO_PROTOCOL* device) {
    UINTN segment = 0;
    UINTN bus = 0;
    UINTN slot = 0;
    UINTN function = 0;
    return device->GetLocation(device, &segment, &bus, &slot, &function) == EFI_SUCCESS && bus != 0;
}

// A VGA controller keeps its driver, since the kernel goes on using its framebuffer.
void disconnect_drivers(EFI_HANDLE handle) {
    EFI_PCI_IO_PROTOCOL* device = open_device(handle);
    uint16_t device_class = 0;
    if (device != nullptr && is_behind_bridge(device) &&
        read_register(device, class_register, &device_class) &&
        device_class != class_vga_controller)
        stub_boot_services()->DisconnectController(handle, nullptr, nullptr);
}

void disable_if_bridge(EFI_HANDLE handle) {
    EFI_PCI_IO_PROTOCOL* device = open_device(handle);
    uint16_t device_class = 0;
    if (device == nullptr || !read_register(device, class_register, &device_class) ||
        device_class != class_pci_bridge)
        return;

    uint16_t command = 0;
    if (!read_register(device, command_register, &command) || (command & command_bus_master) == 0)
        return;
    command &= static_cast<uint16_t>(~command_bus_master);
    if (device->Pci.Write(device, EfiPciIoWidthUint16, command_register, 1, &command) !=
        EFI_SUCCESS)
        stub_print_message(STUB_ERROR "Failed to disable PCI busmastering\n");
}

void report_locate_failure() {
    stub_print_message(STUB_ERROR "Failed to locate PCI I/O handles'\n");
}

void shut_devices_off(EFI_HANDLE* handles, UINTN size) {
    if (stub_locate_handles(EFI_PCI_IO_PROTOCOL_GUID, &size, handles) != EFI_SUCCESS) {
        report_locate_failure();
        return;
    }
    // The drivers go first: one may need DMA to bring its device to rest.
    const UINTN count = size / sizeof(EFI_HANDLE);
    for (UINTN i = 0; i < count; ++i)
        disconnect_drivers(handles[i]);
    for (UINTN i = 0; i < count; ++i)
        disable_if_bridge(handles[i]);
}

} // namespace

void stub_disable_pci_bus_mastering() {
    UINTN size = 0;
    const EFI_STATUS status = stub_locate_handles(EFI_PCI_IO_PROTOCOL_GUID, &size, nullptr);
    if (status == EFI_SUCCESS || status == EFI_NOT_FOUND)
        return;
    if (status != EFI_BUFFER_TOO_SMALL) {
        report_locate_failure();
        return;
    }

    EFI_HANDLE* pci_handle = nullptr;
    if (stub_allocate_pool(EfiLoaderData, size, &pci_handle) != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Failed to allocate memory for 'pci_handle'\n");
        return;
    }
    shut_devices_off(pci_handle, size);
    stub_free_pool(pci_handle);
}
