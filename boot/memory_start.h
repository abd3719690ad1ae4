// Where RAM starts, on the boot-loader road. Runs before the fix-up, with the MMU off.
#pragma once

#include <stdint.h>

// The first cell of a property of the root node, or 1 when there is none.
uint32_t boot_fdt_root_cells(const void* fdt, const char* name);

// Returns `guess` if a memory region of the devicetree contains it, else the lowest region's base
// rounded up to 2 MiB. `fdt` is whatever the loader left in r2: when that is no devicetree, or
// gives no usable answer, the guess stands.
extern "C" uint32_t boot_choose_memory_start(uint32_t guess, const void* fdt);
