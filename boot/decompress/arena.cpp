#include "boot/decompress/arena.h"

#include "boot/decompress/got.h"

void* boot_arena_alloc(int32_t size) {
    constexpr uintptr_t alignment_mask = 4 - 1;
    if (size < 0)
        return nullptr;

    uintptr_t& top = *boot_got.arena_top;
    const uintptr_t first_free = top != 0 ? top : *boot_got.arena_start;
    const uintptr_t block = (first_free + alignment_mask) & ~alignment_mask;
    top = block + static_cast<uint32_t>(size);

    const uintptr_t end = *boot_got.arena_end;
    if (end != 0 && top >= end)
        return nullptr;
    ++*boot_got.arena_live_count;
    return reinterpret_cast<void*>(block);
}

void boot_arena_release(void* /*block*/) {
    if (--*boot_got.arena_live_count == 0)
        *boot_got.arena_top = *boot_got.arena_start;
}
