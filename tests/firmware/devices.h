// Protocols that a test can give the simulated firmware.
#pragma once

#include "tests/firmware/firmware.h"

struct File {
    Bytes bytes;
    std::optional<uint64_t> claimed_size = {};
};

// The volume that the image came from. A Read delivers at most 1,000 bytes.
void add_volume(Firmware& firmware, const std::map<std::string, File>& files);

// The size probe answers `claimed_size`; the load reports the bytes' true size.
void add_initrd(Firmware& firmware, const File& disk);

// Every byte is 'r' from the raw algorithm and 'd' from the default one.
void add_rng(Firmware& firmware, bool has_raw_algorithm = true);

struct TpmLog {
    uint32_t format;
    Bytes bytes;
    std::optional<int32_t> last_entry_offset; // none for an empty log
};

// Any other format has a location of 0.
void add_tpm(Firmware& firmware, const TpmLog& log);

// The first event of a crypto-agile log with SHA-1 and SHA-256 digests, and a later one.
Bytes spec_id_event();
Bytes agile_event(const Bytes& data, uint32_t type = 1, uint16_t second_algorithm = 0x000b);

struct GraphicsMode {
    uint32_t width, height;
    int32_t format = 1;
    std::array<uint32_t, 4> masks = {};
    uint32_t pixels_per_line = width + 8;
    bool can_be_queried = true;
};

struct Display {
    std::vector<GraphicsMode> modes;
    uint32_t current = 0;
    bool carries_console = false;
    uint64_t framebuffer = 0xc0000000;
};

void add_display(Firmware& firmware, const Display& display);

// Returns the device's handle.
uint32_t add_pci_device(Firmware& firmware, uint32_t bus, uint16_t device_class, uint16_t command);
