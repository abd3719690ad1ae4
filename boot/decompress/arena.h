// The decoder's work memory: a bump allocator that keeps no record per block. For C and C++.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A block aligned to 4 bytes, or null. A request that does not fit uses the arena up: every later
// one fails too, until the last live block has been released.
void* boot_arena_alloc(int32_t size);

// Frees nothing by itself: the arena starts over once no block is live.
void boot_arena_release(void* block);

#ifdef __cplusplus
}
#endif
