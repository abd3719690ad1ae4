// A simulated machine with RAM, and an image in it as a boot loader would leave it.
#pragma once

#include "tests/machine/machine.h"
#include "tests/support/image.h"

class Board : public Machine {
public:
    static constexpr uint32_t ram_start = 0x80000000;
    static constexpr uint32_t ram_size = 64 * MiB;
    static constexpr uint32_t run_address = ram_start + 0x8000;
    static constexpr uint32_t spare_memory = ram_start + 48 * MiB; // for the test's own use

    // Loads the image, with junk after it. There is more RAM there if the address needs it.
    explicit Board(const Image& image, const Processor& processor = armv7_processor,
                   uint32_t load_address = ram_start + 32 * MiB);

    // Where a symbol of the loaded image lies.
    uint32_t operator[](const std::string& symbol) const { return load_address + image[symbol]; }

    // Enters a mode, and gives every register a value of its own and sp a stack.
    void prepare(Mode mode, uint32_t masks = 0);

    // Runs from an offset in the image to the first instruction of the kernel.
    void boot(uint32_t kernel_address = run_address, uint32_t entry_offset = 0);

    const Image& image;
    const uint32_t load_address;
};

// Call where the boot path begins. Makes a run stop when it jumps to `run_address`, and throw
// unless a real kernel would then run: its bytes and all else stored from now on in memory, r0
// clear, the MMU and the data cache off.
void stop_at_kernel(Machine& machine, const Bytes& kernel, uint32_t run_address);
