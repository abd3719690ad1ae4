#include "boot/decompress/got.h"

#include "boot/halt.h"

extern "C" {

extern const uint8_t boot_payload[];
extern const uint8_t boot_payload_end[];

// boot_zero_init_area. No header declares these, so that nothing reaches them but through boot_got.
uintptr_t boot_arena_end;
uintptr_t boot_arena_start;
uintptr_t boot_output_start;
uint32_t boot_machine_type;
uint32_t boot_crc32_table[boot_crc32_table_size];
int32_t boot_arena_live_count;
uintptr_t boot_arena_top;

[[gnu::section(".boot_got")]] constinit boot_got_slots boot_got = {
    .payload_end = boot_payload_end,
    .arena_top = &boot_arena_top,
    .payload_start = boot_payload,
    .arena_live_count = &boot_arena_live_count,
    .crc32_table = boot_crc32_table,
    .arena_end = &boot_arena_end,
    .halt = boot_halt,
    .output_start = &boot_output_start,
    .machine_type = &boot_machine_type,
    .arena_start = &boot_arena_start,
};
}
