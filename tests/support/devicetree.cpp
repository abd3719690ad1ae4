#include "tests/support/devicetree.h"

#include <libfdt.h>

#include <stdexcept>

namespace {

int checked(int result) {
    if (result < 0)
        throw std::runtime_error("devicetree error " + std::to_string(result));
    return result;
}

int find_or_add_node(void* fdt, const std::string& path) {
    const int node = fdt_path_offset(fdt, path.c_str());
    if (node >= 0)
        return node;
    const size_t name_start = path.rfind('/') + 1;
    const int parent = checked(fdt_path_offset(fdt, path.substr(0, name_start).c_str()));
    return checked(fdt_add_subnode(fdt, parent, path.c_str() + name_start));
}

} // namespace

Bytes cells(const std::vector<uint32_t>& values) {
    Bytes bytes;
    for (const uint32_t value : values)
        bytes += big_endian(value, 4);
    return bytes;
}

Bytes with_nul(const std::string& text) {
    return text + '\0';
}

Node memory_node(const std::vector<uint32_t>& reg, const std::string& path) {
    return {path, {{"device_type", with_nul("memory")}, {"reg", cells(reg)}}};
}

Bytes make_devicetree(const std::vector<Node>& nodes, int reservation_count) {
    Bytes tree(256 * KiB, '\0');
    void* fdt = tree.data();
    checked(fdt_create_empty_tree(fdt, tree.size()));
    for (int i = 0; i < reservation_count; ++i)
        checked(fdt_add_mem_rsv(fdt, (i + 1) * MiB, 4 * KiB));
    for (const auto& [path, properties] : nodes) {
        const int node = find_or_add_node(fdt, path);
        for (const auto& [name, value] : properties)
            checked(fdt_setprop(fdt, node, name.c_str(), value.data(), value.size()));
    }
    checked(fdt_pack(fdt));
    return tree.substr(0, fdt_totalsize(fdt));
}

Properties read_properties(const Bytes& devicetree, const std::string& path) {
    const void* fdt = devicetree.data();
    checked(fdt_check_header(fdt));
    Properties properties;
    int offset = 0;
    fdt_for_each_property_offset(offset, fdt, checked(fdt_path_offset(fdt, path.c_str()))) {
        const char* name = nullptr;
        int length = 0;
        const void* value = fdt_getprop_by_offset(fdt, offset, &name, &length);
        properties[name] = Bytes(static_cast<const char*>(value), checked(length));
    }
    return properties;
}

int count_reservations(const Bytes& devicetree) {
    return checked(fdt_num_mem_rsv(devicetree.data()));
}
