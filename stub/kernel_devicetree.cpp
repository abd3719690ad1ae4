#include "stub/kernel_devicetree.h"

#include <libfdt.h>
#include <string.h>

#include "stub/console.h"
#include "stub/firmware.h"

namespace {

constexpr int root_node = 0;

constexpr char mmap_start[] = "kelvo,uefi-mmap-start";
constexpr char mmap_size[] = "kelvo,uefi-mmap-size";
constexpr char mmap_desc_size[] = "kelvo,uefi-mmap-desc-size";
constexpr char mmap_desc_ver[] = "kelvo,uefi-mmap-desc-ver";

// fdt_next_tag keeps a property's end inside the structure block, but lets the sum wrap: a length
// just below 4 GiB passes for a short one, and may lead back to the same tag.
bool property_length_wraps(const void* fdt, int offset) {
    const auto* property = static_cast<const struct fdt_property*>(
        fdt_offset_ptr(fdt, offset, sizeof(struct fdt_property)));
    return property == nullptr || fdt32_to_cpu(property->len) > INT32_MAX;
}

// libfdt trusts what lies behind a valid header, and overruns or loops where that is damaged.
bool has_sound_body(const void* fdt) {
    // It reads both blocks in words, and some of those loads abort when they are unaligned.
    if ((fdt_off_mem_rsvmap(fdt) | fdt_off_dt_struct(fdt)) % sizeof(fdt32_t) != 0)
        return false;
    if (fdt_num_mem_rsv(fdt) < 0)
        return false;
    for (int offset = 0, next = 0;; offset = next) {
        const uint32_t tag = fdt_next_tag(fdt, offset, &next);
        if (tag == FDT_END)
            return next >= 0; // it also stands for any tag that cannot be read
        if (tag == FDT_PROP && property_length_wraps(fdt, offset))
            return false;
    }
}

bool copy_tree(void* fdt, int size, const void* source, uint32_t source_size) {
    if (fdt_check_header(source) != 0) {
        stub_print_message(STUB_ERROR "Device Tree header not valid!\n");
        return false;
    }
    if (source_size != 0 && source_size < fdt_totalsize(source)) {
        stub_print_message(STUB_ERROR "Truncated device tree! foo!\n");
        return false;
    }
    return has_sound_body(source) && fdt_open_into(source, fdt, size) == 0;
}

bool create_empty_tree(void* fdt, int size) {
    if (fdt_create_empty_tree(fdt, size) != 0)
        return false;
    const int root = fdt_path_offset(fdt, "/");
    fdt_setprop_u32(fdt, root, "#address-cells", 2);
    fdt_setprop_u32(fdt, root, "#size-cells", 2);
    return true;
}

// Under UEFI, the firmware's memory map alone says what is reserved.
void remove_memory_reservations(void* fdt) {
    for (int index = fdt_num_mem_rsv(fdt) - 1; index >= 0; --index)
        fdt_del_mem_rsv(fdt, index);
}

bool write_command_line(void* fdt, int node, const char* command_line) {
    if (command_line == nullptr || *command_line == '\0')
        return true;
    const auto size = static_cast<int>(strlen(command_line) + 1);
    return fdt_setprop(fdt, node, "bootargs", command_line, size) == 0;
}

bool write_initrd(void* fdt, int node, uint64_t address, uint64_t size) {
    return size == 0 || (fdt_setprop_u64(fdt, node, "kelvo,initrd-start", address) == 0 &&
                         fdt_setprop_u64(fdt, node, "kelvo,initrd-end", address + size) == 0);
}

// The placeholders have their final lengths: once the map is final, nothing may grow.
bool write_firmware_properties(void* fdt, int node) {
    const auto system_table = reinterpret_cast<uintptr_t>(stub_system_table);
    return fdt_setprop_u64(fdt, node, "kelvo,uefi-system-table", system_table) == 0 &&
           fdt_setprop_u64(fdt, node, mmap_start, UINT64_MAX) == 0 &&
           fdt_setprop_u32(fdt, node, mmap_size, UINT32_MAX) == 0 &&
           fdt_setprop_u32(fdt, node, mmap_desc_size, UINT32_MAX) == 0 &&
           fdt_setprop_u32(fdt, node, mmap_desc_ver, UINT32_MAX) == 0;
}

bool fill_chosen(void* fdt, const stub_chosen_properties& chosen) {
    int node = fdt_subnode_offset(fdt, root_node, "chosen");
    if (node < 0)
        node = fdt_add_subnode(fdt, root_node, "chosen");
    // Writing a node's own properties does not move the node.
    return node >= 0 && write_command_line(fdt, node, chosen.command_line) &&
           write_initrd(fdt, node, chosen.initrd_addr, chosen.initrd_size) &&
           write_firmware_properties(fdt, node);
}

} // namespace

bool stub_build_devicetree(void* buffer, uint32_t buffer_size, const void* source,
                           uint32_t source_size, const stub_chosen_properties& chosen) {
    const auto size = static_cast<int>(buffer_size);
    const bool started = source != nullptr ? copy_tree(buffer, size, source, source_size)
                                           : create_empty_tree(buffer, size);
    if (!started)
        return false;
    remove_memory_reservations(buffer);
    if (!fill_chosen(buffer, chosen))
        return false;
    fdt_pack(buffer);
    return true;
}

bool stub_patch_memory_map(void* fdt, const stub_memory_map_refs* refs) {
    const int node = fdt_path_offset(fdt, "/chosen");
    const auto map = reinterpret_cast<uintptr_t>(*refs->map);
    return node >= 0 && fdt_setprop_inplace_u64(fdt, node, mmap_start, map) == 0 &&
           fdt_setprop_inplace_u32(fdt, node, mmap_size, *refs->map_size) == 0 &&
           fdt_setprop_inplace_u32(fdt, node, mmap_desc_size, *refs->desc_size) == 0 &&
           fdt_setprop_inplace_u32(fdt, node, mmap_desc_ver, *refs->desc_ver) == 0;
}
