#include "boot/memory_start.h"

#include <libfdt.h>
#include <string.h>

#include "kelvo/layout.h"

namespace {

constexpr int cell_size = sizeof(fdt32_t);

// The entries of a property like "reg".
struct cell_list {
    const fdt32_t* cells;
    uint32_t count;
};

bool is_devicetree(const void* fdt) {
    // With the MMU off, a word load from a misaligned address aborts.
    const auto address = reinterpret_cast<uintptr_t>(fdt);
    return address != 0 && address % cell_size == 0 && fdt_magic(fdt) == FDT_MAGIC;
}

bool is_supported_cell_count(uint32_t cells) {
    return cells == 1 || cells == 2;
}

cell_list find_cells(const void* fdt, int node, const char* name) {
    int length = 0;
    const auto* cells = static_cast<const fdt32_t*>(fdt_getprop(fdt, node, name, &length));
    return {cells, cells != nullptr ? static_cast<uint32_t>(length) / cell_size : 0};
}

// Empty for a node that does not describe memory.
cell_list find_memory_regions(const void* fdt, int node) {
    const auto* type = static_cast<const char*>(fdt_getprop(fdt, node, "device_type", nullptr));
    if (type == nullptr || strcmp(type, "memory") != 0)
        return {};
    const cell_list usable = find_cells(fdt, node, "kelvo,usable-memory");
    return usable.cells != nullptr ? usable : find_cells(fdt, node, "reg");
}

uint64_t take_number(cell_list* list, uint32_t cells) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < cells; ++i)
        value = value << 32 | fdt32_ld(list->cells++);
    list->count -= cells;
    return value;
}

} // namespace

uint32_t boot_fdt_root_cells(const void* fdt, const char* name) {
    const int root = fdt_path_offset(fdt, "/");
    if (root < 0)
        return 1;
    const cell_list property = find_cells(fdt, root, name);
    return property.count > 0 ? fdt32_ld(property.cells) : 1;
}

uint32_t boot_choose_memory_start(uint32_t guess, const void* fdt) {
    if (!is_devicetree(fdt))
        return guess;
    const uint32_t address_cells = boot_fdt_root_cells(fdt, "#address-cells");
    const uint32_t size_cells = boot_fdt_root_cells(fdt, "#size-cells");
    if (!is_supported_cell_count(address_cells) || !is_supported_cell_count(size_cells))
        return guess;

    uint32_t lowest_base = UINT32_MAX;
    for (int node = fdt_next_node(fdt, -1, nullptr); node >= 0;
         node = fdt_next_node(fdt, node, nullptr)) {
        cell_list regions = find_memory_regions(fdt, node);
        while (regions.count >= address_cells + size_cells) {
            const uint64_t base = take_number(&regions, address_cells);
            const uint64_t size = take_number(&regions, size_cells);
            if (size == 0 || base > UINT32_MAX)
                continue;
            if (guess >= base && guess - base < size)
                return guess;
            if (base < lowest_base)
                lowest_base = static_cast<uint32_t>(base);
        }
    }

    // No region at all, or none with a 2 MiB boundary left below 4 GiB.
    constexpr uint32_t alignment_mask = BOOT_KERNEL_ALIGNMENT - 1;
    if (lowest_base > UINT32_MAX - alignment_mask)
        return guess;
    return (lowest_base + alignment_mask) & ~alignment_mask;
}
