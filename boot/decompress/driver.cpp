#include "boot/decompress/got.h"
#include "boot/decompress/xz_wrapper.h"
#include "boot/halt.h"

// Called by the start code, after the fix-up. Returns only when the kernel lies at `run_address`.
extern "C" int boot_decompress_payload(uintptr_t run_address, uintptr_t arena_start,
                                       uintptr_t arena_end, uint32_t machine_type) {
    *boot_got.output_start = run_address;
    *boot_got.arena_start = arena_start;
    *boot_got.arena_end = arena_end;
    *boot_got.machine_type = machine_type;

    boot_put_string("Uncompressing Kelvo...");
    const auto payload_size = static_cast<uint32_t>(boot_got.payload_end - boot_got.payload_start);
    if (boot_xz_decode_buffer(boot_got.payload_start, payload_size,
                              reinterpret_cast<uint8_t*>(run_address), boot_got.halt) != 0)
        boot_halt("decompressor returned an error");
    boot_put_string(" done, booting the kernel.\n");
    return 0;
}
