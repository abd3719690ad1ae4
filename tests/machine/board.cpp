/*
 * Puts an image into simulated RAM and runs its boot path up to the kernel's first instruction.
 * The constructor maps memory, loads the image and sets up the registers; boot() then plants a
 * watcher at the kernel's address before it starts the run. That watcher checks the state at the
 * jump and stops the machine, so a run that ends in any other way counts as a failure.
 */
#include "tests/machine/board.h"

#include <stdexcept>

Board::Board(const Image& image_to_load, const Processor& processor, uint32_t address)
    : Machine(processor), image(image_to_load), load_address(address) {
    constexpr uint32_t ram_after_file = 0x11418;
    map(ram_start, ram_size);
    // An address below RAM wraps around to a large difference, so one comparison covers both
    // sides. For 0x40008000 this maps the one MiB at 0x40000000, and the file with its junk must
    // fit in what is left of it.
    if (load_address - ram_start >= ram_size)
        map(load_address / MiB * MiB, MiB);
    write(load_address, image.file + Bytes(ram_after_file, '\xa5'));
    prepare(Mode::supervisor);
}

// The mode is set first because sp is banked by mode. The values run from 0x5eed0001 in r0 to
// 0x5eed0c0d in r12; none is zero, so r0 is clear at the kernel only if the boot path clears it.
void Board::prepare(Mode mode, uint32_t masks) {
    set_cpsr(static_cast<uint32_t>(mode) | masks);
    for (int number = 0; number < sp; ++number)
        set_reg(number, 0x5eed0000 + 0x101 * number + 1);
    set_reg(sp, ram_start + ram_size);
}

void Board::boot(uint32_t kernel_address, uint32_t entry_offset) {
    stop_at_kernel(*this, image.kernel, kernel_address);
    if (run(load_address + entry_offset) != Stop::requested)
        throw std::runtime_error("the boot ended without a kernel, at pc " + hex(pc()));
}

void stop_at_kernel(Machine& machine, const Bytes& kernel, uint32_t run_address) {
    machine.cache.stored_lines.clear(); // what firmware and the stub wrote may stay in the cache
    // Memory starts out as zeros, so a word other than 0 means that something was loaded here
    // already.
    const uint32_t word_before = machine.read_word(run_address);
    machine.watch(run_address, [&machine, &kernel, run_address, word_before] {
        if (word_before != 0 && machine.read_word(run_address) == word_before)
            return; // the image itself lies here, and passes by
        // After a start in HYP mode both SCTLR and HSCTLR count, so their bits are joined.
        const uint32_t control =
            machine.cp15.control(Mode::supervisor) | machine.cp15.control(machine.mode());
        if ((control & (control_mmu | control_dcache)) != 0)
            throw std::runtime_error("the kernel is entered with the MMU or the data cache on");
        if (machine.reg(0) != 0)
            throw std::runtime_error("the kernel is entered with r0 = " + hex(machine.reg(0)));
        // This read goes past the caches, so the right bytes may still be waiting in one; the next
        // check rules that out.
        if (machine.read(run_address, kernel.size()) != kernel)
            throw std::runtime_error("the kernel's bytes are wrong");
        machine.require_in_memory(run_address, kernel.size(), "the kernel");
        for (const uint32_t line : machine.cache.stored_lines)
            machine.require_in_memory(line, 1, "a line that the boot path wrote");
        machine.stop();
    });
}
