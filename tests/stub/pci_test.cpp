#include <gtest/gtest.h>

#include "tests/firmware/devices.h"

namespace {

TEST(Pci, DriversBehindBridgesGoBeforeBusMasteringDoes) {
    for (const bool requested : {true, false}) {
        Firmware firmware(requested ? "efi=disable_early_pci_dma" : "");
        add_pci_device(firmware, 0, 0x0604, 0x0147);
        add_pci_device(firmware, 0, 0x0604, 0x0003);
        add_pci_device(firmware, 0, 0x0200, 0x0007);
        add_pci_device(firmware, 1, 0x0300, 0x0007);
        const uint32_t other_display = add_pci_device(firmware, 1, 0x0380, 0x0007);
        const uint32_t inner_bridge = add_pci_device(firmware, 1, 0x0604, 0x0007);
        firmware.add_handle({{guid::pci_io, 0}});
        firmware.boot();

        std::erase_if(firmware.calls, [](const std::string& call) {
            return !call.starts_with("Disconnect") && !call.starts_with("Pci.Write");
        });
        const Strings shut_off = {"DisconnectController(" + hex(other_display) + ")",
                                  "DisconnectController(" + hex(inner_bridge) + ")",
                                  "Pci.Write(bus 0, 0x4 = 0x143)", "Pci.Write(bus 1, 0x4 = 0x3)"};
        EXPECT_EQ(firmware.calls, requested ? shut_off : Strings{});
    }
}

TEST(Pci, NoDevicesIsNoError) {
    Firmware firmware("efi=disable_early_pci_dma");
    firmware.boot();
    EXPECT_EQ(firmware.errors(), Strings{});
}

} // namespace
