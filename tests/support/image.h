// Images, built by the same scripts as a user's.
#pragma once

#include <map>

#include "tests/support/bytes.h"
#include "tests/support/process.h"

extern const std::filesystem::path source_dir;
extern const std::filesystem::path code_dir;        // the image's libraries and linker script
extern const std::filesystem::path arm_program_dir; // what tests/arm builds

constexpr uint32_t sample_bss_size = 0x4000;

struct Image {
    Bytes kernel;
    Bytes file;
    std::map<std::string, uint32_t> symbols; // C++ names are without their parameters

    // A symbol's offset.
    uint32_t operator[](const std::string& symbol) const;
};

Bytes pack_payload(const Bytes& kernel);
Image link_image(const Bytes& payload, const Command& linker_arguments = {});
Image build_image(const Bytes& kernel, const Command& linker_arguments = {});

// Around the test kernel, for QEMU.
const Image& test_kernel_image();

// Around 6 KiB that never run, for the simulated machine. That is less than the smallest modelled
// cache, so nothing but a clean gets all of it to memory.
const Image& small_image();

// With each routine of the stub left whole, even those that no boot calls.
const Image& image_with_every_routine();
