// The <stdlib.h> that xz-embedded sees: its heap is the arena.
#pragma once

#include "boot/decompress/arena.h"

#define malloc(size) boot_arena_alloc(size)
#define free(block) boot_arena_release(block)
