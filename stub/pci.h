#pragma once

// Stops the DMA of devices behind PCI bridges: disconnects their drivers, but for those of VGA
// controllers, and clears bus mastering in every bridge. The boot goes on whatever happens here.
void stub_disable_pci_bus_mastering();
