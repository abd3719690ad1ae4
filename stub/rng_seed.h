// A seed for the kernel's random-number generator.
#pragma once

#include "stub/uefi/base.h"

// The configuration table. `size` bytes of seed follow.
struct stub_rng_seed_record {
    uint32_t size;
};
static_assert(sizeof(stub_rng_seed_record) == 4);

// Installs 32 fresh bytes, followed by those of an earlier seed table, which is then wiped. On
// failure the earlier table stays; without a generator that is not even reported.
EFI_STATUS stub_install_rng_seed();

// Fills the buffer by the generator's default algorithm.
[[nodiscard]] EFI_STATUS stub_random_bytes(uint32_t size, uint8_t* buffer);
