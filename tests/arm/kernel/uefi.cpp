// Reads the stub's records by their documented offsets, as a kernel would, and not through the
// stub's own declarations.
#include "tests/arm/kernel/uefi.h"

#include <libfdt.h>

#include "tests/arm/kernel/checksum.h"
#include "tests/arm/kernel/report.h"

namespace {

template <typename Value>
Value read(uint32_t address) {
    Value value;
    // A copy by bytes lets the address be unaligned.
    memcpy(&value, reinterpret_cast<const void*>(address), sizeof(value));
    return value;
}

// One or two cells; 0 for a missing property.
uint32_t chosen_number(const void* fdt, const char* name) {
    int length = 0;
    const auto* cells = static_cast<const fdt32_t*>(
        fdt_getprop(fdt, fdt_path_offset(fdt, "/chosen"), name, &length));
    // Takes the last cell, which is the low word of a two-cell number: 8 bytes give cells[1], 4
    // give cells[0]. The high word is dropped.
    return cells != nullptr ? fdt32_ld(cells + length / 4 - 1) : 0;
}

void report_string_property(const void* fdt, const char* path, const char* name) {
    // A missing path or property prints nothing, as libfdt returns null for the negative offset
    // too.
    if (const void* value = fdt_getprop(fdt, fdt_path_offset(fdt, path), name, nullptr))
        report_text(name, static_cast<const char*>(value));
}

struct memory_map {
    uint32_t start, size, descriptor_size;
};

// Read straight from a descriptor, so the members must keep its order and sizes. The compiler's
// padding after type puts physical_start at 8.
struct region {
    uint32_t type;
    uint64_t physical_start, virtual_start, pages, attributes;

    bool is_runtime() const { return attributes >> 63 != 0; }
    // One comparison checks both ends, because an address below start wraps round to a huge
    // number. With start 0x40000000 and 2 pages, 0x40001fff gives 0x1fff, which is less than
    // 0x2000; 0x3fffffff fails.
    bool contains(uint64_t start, uint32_t address) const { return address - start < pages * 4096; }
};

template <typename Action>
void for_each_region(const memory_map& map, Action action) {
    // Steps by the firmware's distance and not by sizeof(region): descriptors 48 bytes apart still
    // hold 40 that are read.
    for (uint32_t offset = 0; offset < map.size; offset += map.descriptor_size)
        action(read<region>(map.start + offset));
}

// After SetVirtualAddressMap the system table's own pointers are virtual.
uint32_t to_physical(const memory_map& map, uint32_t address) {
    // An address that lies in no runtime region's virtual range comes back unchanged. With a
    // region at physical 0x7c000000 and virtual 0x20000000, 0x20000044 becomes 0x7c000044.
    uint64_t physical = address;
    for_each_region(map, [&](const region& each) {
        if (each.is_runtime() && each.contains(each.virtual_start, address))
            physical = each.physical_start + (address - each.virtual_start);
    });
    return static_cast<uint32_t>(physical);
}

bool is_loader_data(const memory_map& map, uintptr_t address) {
    constexpr uint32_t loader_data = 2;
    bool found = false;
    for_each_region(map, [&](const region& each) {
        found |= each.type == loader_data && each.contains(each.physical_start, address);
    });
    return found;
}

bool report_memory_map(const memory_map& map, const void* fdt) {
    uint32_t runtime_count = 0;
    uint64_t end_of_last = 0;
    bool orderly = true;
    for_each_region(map, [&](const region& each) {
        if (!each.is_runtime())
            return;
        // The count is 0 only at the first runtime region, so just that one's address is printed.
        if (runtime_count++ == 0)
            report_hex("first virtual address", each.virtual_start);
        // A region may not start before the last one ended, and must keep its offset within 64
        // KiB: physical 0x7c011000 may go to 0x20001000 but not to 0x20002000.
        orderly &= each.virtual_start >= end_of_last &&
                   (each.virtual_start - each.physical_start) % 0x10000 == 0;
        end_of_last = each.virtual_start + each.pages * 4096;
    });
    report_decimal("runtime regions", runtime_count);
    report_text("virtual addresses", orderly ? "in order" : "DISORDERED");

    // One address stands for each: this function's for the kernel, and the header's for the
    // devicetree.
    const bool reserved = is_loader_data(map, reinterpret_cast<uintptr_t>(&report_memory_map)) &&
                          is_loader_data(map, reinterpret_cast<uintptr_t>(fdt));
    report_text("kernel and devicetree", reserved ? "reserved" : "NOT RESERVED");
    // Disordered virtual addresses show in the output but don't fail the boot.
    return reserved;
}

void report_initrd(const void* fdt) {
    const uint32_t start = chosen_number(fdt, "kelvo,initrd-start");
    const uint32_t size = chosen_number(fdt, "kelvo,initrd-end") - start;
    // With both properties missing, start and end are 0, and no initrd is reported.
    if (size == 0)
        return;
    report_decimal("initrd size", size);
    report_decimal("initrd cksum", posix_checksum(reinterpret_cast<const uint8_t*>(start), size));
}

void report_cpu_mode(uint32_t table) {
    // The low five bits of a CPSR are the mode: 0x13 is supervisor, 0x1a HYP.
    report_hex("firmware mode at entry", read<uint32_t>(table) & 0x1f);
    report_decimal("firmware MMU at entry", read<uint32_t>(table + 4) & 1);
    report_hex("firmware mode after exit", read<uint32_t>(table + 8) & 0x1f);
}

void report_framebuffer(uint32_t table) {
    begin_report("framebuffer");
    // Three 16-bit fields make one finding, such as 1024x768-32.
    print_decimal(read<uint16_t>(table + 0x12));
    print("x");
    print_decimal(read<uint16_t>(table + 0x14));
    print("-");
    print_decimal(read<uint16_t>(table + 0x16));
    print("\n");
    report_hex("framebuffer base", read<uint32_t>(table + 0x18));
    report_decimal("framebuffer size", read<uint32_t>(table + 0x1c));
}

void report_seed(uint32_t table) {
    const auto size = read<uint32_t>(table);
    // Random bytes have about half their bits set, so a 32-byte seed should give a number near
    // 128, and one left at zero gives 0. The number is printed and not judged here.
    uint32_t bits_set = 0;
    for (uint32_t i = 0; i < size; ++i)
        bits_set += static_cast<uint32_t>(__builtin_popcount(read<uint8_t>(table + 4 + i)));
    report_decimal("seed size", size);
    report_decimal("seed bits set", bits_set);
}

void report_tpm_log(uint32_t table) {
    report_decimal("TPM log version", read<uint8_t>(table + 8));
    report_decimal("TPM log size", read<uint32_t>(table));
    // The log starts at byte 9, right after the version. Its first event has a 32-byte header, so
    // the event's data, which begins with the signature, is at 41.
    report_text("TPM log signature", reinterpret_cast<const char*>(table + 9 + 32));
}

void report_reservations(uint32_t table) {
    const bool empty = read<uint64_t>(table) == 0 && read<uint64_t>(table + 8) == 0;
    report_text("memory reservations", empty ? "empty list" : "NOT EMPTY");
}

// The first word of a GUID is enough to tell these apart.
void report_table(uint32_t guid, uint32_t table) {
    // A table with any other GUID, such as one of the firmware's own, passes without a line.
    if (guid == 0xef79e4aa)
        report_cpu_mode(table);
    else if (guid == 0xe03fc20a)
        report_framebuffer(table);
    else if (guid == 0x1ce1e5bc)
        report_seed(table);
    else if (guid == 0xb7799cb0)
        report_tpm_log(table);
    else if (guid == 0x888eb0c6)
        report_reservations(table);
}

void report_configuration_tables(const memory_map& map, uint32_t system_table) {
    const auto count = read<uint32_t>(system_table + 64);
    // The array's address comes from the system table and may be virtual, while the MMU is off.
    // The table addresses inside the entries are used as they stand.
    const uint32_t entries = to_physical(map, read<uint32_t>(system_table + 68));
    // An entry is a 16-byte GUID and a 4-byte pointer.
    for (uint32_t entry = entries; entry < entries + 20 * count; entry += 20)
        report_table(read<uint32_t>(entry), read<uint32_t>(entry + 16));
}

// Those on bus 0, where the machine has its configuration space below 4 GiB.
void report_pci_bridges(const void* fdt) {
    const int host = fdt_node_offset_by_compatible(fdt, -1, "pci-host-ecam-generic");
    const auto* reg = static_cast<const fdt32_t*>(fdt_getprop(fdt, host, "reg", nullptr));
    // The first cell is the high word of the address. If it isn't 0, the space is out of reach of
    // a 32-bit pointer.
    if (reg == nullptr || fdt32_ld(reg) != 0)
        return;
    // Each device has 32 KiB of configuration space, 4 KiB for each of eight functions, and
    // function 0 alone is read. Device 3 is at 0x18000.
    for (uint32_t device = 0; device < 32; ++device) {
        const auto* header =
            reinterpret_cast<volatile uint32_t*>(fdt32_ld(reg + 1) + (device << 15));
        // The top half of the word at byte 8 is the class, 0x0604 for a PCI-to-PCI bridge. An
        // empty slot reads as all ones and doesn't match. Bit 2 of the word at byte 4 enables bus
        // mastering.
        if (header[2] >> 16 == 0x0604)
            report_text("bridge bus mastering", (header[1] & 4) != 0 ? "on" : "off");
    }
}

} // namespace

bool report_uefi_hand_over(const void* fdt) {
    const uint32_t system_table = chosen_number(fdt, "kelvo,uefi-system-table");
    // No system table means a boot without UEFI, which is not a failure.
    if (system_table == 0)
        return true;
    const memory_map map = {chosen_number(fdt, "kelvo,uefi-mmap-start"),
                            chosen_number(fdt, "kelvo,uefi-mmap-size"),
                            chosen_number(fdt, "kelvo,uefi-mmap-desc-size")};
    // Descriptor version 1 is the layout that region follows. On a mismatch nothing further is
    // read, as the addresses could point anywhere.
    const bool found = memcmp(reinterpret_cast<const void*>(system_table), "IBI SYST", 8) == 0 &&
                       chosen_number(fdt, "kelvo,uefi-mmap-desc-ver") == 1;
    report_text("UEFI system table and memory map", found ? "found" : "WRONG");
    if (!found)
        return false;

    report_string_property(fdt, "/chosen", "test,origin");
    report_string_property(fdt, "/chosen", "bootargs");
    report_initrd(fdt);
    report_configuration_tables(map, system_table);
    report_pci_bridges(fdt);
    // Of the reports after the check above, this one alone decides the result.
    return report_memory_map(map, fdt);
}
