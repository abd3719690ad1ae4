// The decompression path's only way to its data.
#pragma once

#include <stdint.h>

constexpr uint32_t boot_crc32_table_size = 256;

// Link-time addresses, to each of which the start code adds the load offset. They are wrong until
// then, so the linker refuses a use of them by any code that may run earlier.
struct boot_got_slots {
    const uint8_t* payload_end;
    uintptr_t* arena_top; // the next free byte; 0 while the arena has not been used
    const uint8_t* payload_start;
    int32_t* arena_live_count; // blocks allocated and not yet released
    uint32_t* crc32_table;
    uintptr_t* arena_end; // 0 for no bound
    void (*halt)(const char* message);
    uintptr_t* output_start; // only a debugger reads this one and the next
    uint32_t* machine_type;
    uintptr_t* arena_start;
};

extern "C" boot_got_slots boot_got;
