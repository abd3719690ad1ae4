#pragma once

#include <stdint.h>

enum stub_secure_boot_state : uint32_t {
    stub_secure_boot_undetermined = 1, // the firmware could not say
    stub_secure_boot_disabled = 2, // off, in setup mode, or a first-stage loader does not validate
    stub_secure_boot_enabled = 3,
};

stub_secure_boot_state stub_get_secure_boot_state();
