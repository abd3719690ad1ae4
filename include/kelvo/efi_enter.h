// The one call from the UEFI stub into the boot path.
#pragma once

#include <stdint.h>

// Decompresses the kernel to `run_address` and enters it with `devicetree`. Boot services have
// ended. The processor is in HYP mode or a privileged mode with an SPSR; if its MMU is on, it maps
// the image, the kernel's region and the devicetree to their physical addresses.
extern "C" [[noreturn]] void boot_efi_enter(uintptr_t run_address, const void* devicetree,
                                            uint32_t devicetree_size);
