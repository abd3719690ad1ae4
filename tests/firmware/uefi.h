// The UEFI standard's numbers, stated anew for the simulated firmware: it must not agree with the
// stub merely because both read the same header.
#pragma once

#include "tests/support/bytes.h"

// On a 32-bit machine the top bit marks an error and the rest is its number: invalid_parameter is
// error 2.
enum class Status : uint32_t {
    success = 0,
    load_error = 0x80000001,
    invalid_parameter = 0x80000002,
    unsupported = 0x80000003,
    buffer_too_small = 0x80000005,
    device_error = 0x80000007,
    out_of_resources = 0x80000009,
    not_found = 0x8000000e,
};

// These numbers cross the boundary in both directions: the stub passes them to the allocators, and
// get_memory_map writes them into its descriptors.
enum class MemoryType : uint32_t {
    loader_data = 2,
    boot_services_data = 4,
    runtime_services_data = 6,
    conventional = 7,
    acpi_reclaim = 9,
};

constexpr uint32_t page_size = 4 * KiB;
// Marks a region that the runtime services still need after the exit. It is the highest of the 64
// attribute bits, hence the cast before the shift.
constexpr uint64_t runtime_attribute = uint64_t{1} << 63;

namespace guid {

// The 16 bytes of a GUID in its usual notation.
inline Bytes parse(const std::string& text) {
    // `start` counts characters and `size` counts bytes, two digits each. field(9, 2) reads the
    // four digits after the first dash.
    const auto field = [&](size_t start, size_t size) {
        return std::stoull(text.substr(start, 2 * size), nullptr, 16);
    };
    // The first three fields are numbers stored with the low byte first, and the last two keep
    // their written order. 5b1b31a1-9562-11d2-8e3f-... begins a1 31 1b 5b 62 95 d2 11 8e 3f.
    return little_endian(field(0, 4), 4) + little_endian(field(9, 2), 2) +
           little_endian(field(14, 2), 2) + big_endian(field(19, 2), 2) +
           big_endian(field(24, 6), 6);
}

// Protocols are looked up by these exact bytes, as read from the stub's memory.
inline const Bytes loaded_image = parse("5b1b31a1-9562-11d2-8e3f-00a0c969723b");
inline const Bytes file_system = parse("964e5b22-6459-11d2-8e39-00a0c969723b");
inline const Bytes file_info = parse("09576e92-6d3f-11d2-8e39-00a0c969723b");
inline const Bytes load_file2 = parse("4006c0c1-fcb3-403e-996d-4a6c8724e06d");
inline const Bytes graphics_output = parse("9042a9de-23dc-4a38-96fb-7aded080516a");
inline const Bytes console_marker = parse("d3b36f2c-d551-11d4-9a46-0090273fc14d");
inline const Bytes rng = parse("3152bca5-eade-433d-862e-c01cdc291f44");
inline const Bytes rng_raw = parse("e43176d7-b6e8-4827-b784-7ffdc4b68561");
inline const Bytes tcg2 = parse("607f766c-7455-42be-930b-e4d76db2720f");
inline const Bytes pci_io = parse("4cf5b200-68b8-4ca5-9eec-b23e3f50029a");

inline const Bytes global_variable = parse("8be4df61-93ca-11d2-aa0d-00e098032b8c");
inline const Bytes mok_state = parse("605dab50-e046-4300-abb6-3dd810dd8b23");

inline const Bytes devicetree = parse("b1b621d5-f19c-41a5-830b-d9152c69aae0");
inline const Bytes properties = parse("880aaca3-4adc-4a04-9079-b747340825e5");
inline const Bytes runtime_properties = parse("eb66918a-7eef-402a-842e-931d21c38ae9");
inline const Bytes final_events = parse("1e2ed096-30e2-4254-bd89-863bbef82325");

// This one also appears inside a device path, where LocateDevicePath compares it as part of a
// vendor node.
inline const Bytes initrd_media = parse("5568e427-68fc-4f3d-ac74-ca555231cc68");
inline const Bytes cpu_mode = parse("ef79e4aa-3c3d-4989-b902-07a943e550d2");
inline const Bytes framebuffer = parse("e03fc20a-85dc-406e-b90e-4ab502371d95");
inline const Bytes seed = parse("1ce1e5bc-7ceb-42f2-81e5-8aadf180f57b");
inline const Bytes tpm_log = parse("b7799cb0-eca2-4943-9667-1fae07b747fa");
inline const Bytes memreserve = parse("888eb0c6-8ede-4ff5-a8f0-9aee5cb977c2");

} // namespace guid
