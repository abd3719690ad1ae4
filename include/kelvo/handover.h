// What the kernel receives.
#pragma once

#include <stdint.h>

// r0 to r2 at the kernel's first instruction. It runs at the run address in ARM state, with the
// MMU and the data cache off, and its own bytes and all else that the boot path wrote cleaned to
// memory: in HYP mode when the image was started in HYP mode, otherwise in supervisor mode (under
// UEFI, in the firmware's mode).
struct boot_kernel_handover {
    uint32_t zero;
    uint32_t machine_type; // the loader's r1; BOOT_MACHINE_TYPE_NONE under UEFI
    uint32_t devicetree;   // the loader's r2; the stub's tree under UEFI
};
static_assert(sizeof(boot_kernel_handover) == 12);
