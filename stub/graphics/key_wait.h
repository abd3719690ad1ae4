#pragma once

#include "stub/uefi/console.h"

// EFI_TIMEOUT when no key came in time; EFI_UNSUPPORTED when the firmware has no console input.
[[nodiscard]] EFI_STATUS stub_read_key_with_timeout(uint32_t microseconds, EFI_INPUT_KEY* key);
