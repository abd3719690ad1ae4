/*
 * Checks how boot_choose_memory_start picks a start of memory from a guessed address and a
 * devicetree. A table pairs lists of nodes with the address they must yield, and a second test
 * passes pointers that hold no usable tree. The guess comes back both when a region contains it
 * and when the tree offers nothing usable, so the expected value alone does not tell these two
 * outcomes apart.
 */
#include "boot/memory_start.h"

#include <gtest/gtest.h>

#include "tests/support/devicetree.h"

namespace {

// 3 * GiB is 0xc0000000 and still fits in 32 bits, but 4 * GiB would wrap to 0. A size of 4 GiB is
// therefore written as the two cells 1 and 0.
constexpr uint32_t GiB = 1024 * MiB;
constexpr uint32_t guess = 1 * GiB;

Node root(uint32_t address_cells, uint32_t size_cells) {
    return {"/",
            {{"#address-cells", cells({address_cells})}, {"#size-cells", cells({size_cells})}}};
}

// Works on a copy of the node, so at_2gib stays unchanged for the other rows.
Node with(Node node, const std::string& name, const Bytes& value) {
    node.properties[name] = value;
    return node;
}

TEST(MemoryStart, GuessStandsInsideARegionAndTheLowestBaseReplacesItOutside) {
    struct Row {
        const char* what;
        std::vector<Node> nodes;
        uint32_t expected;
    };
    // This region does not contain the guess of 1 GiB. A row built on it yields 2 GiB if the node
    // is used and the guess if it is ignored.
    const Node at_2gib = memory_node({2 * GiB, GiB});
    // Rows without a root node are read with one address cell and one size cell. A base of
    // 0x80000001 rounds up to the next 2 MiB boundary, 0x80200000, whereas 0xffe00001 would round
    // up to 0 and so is dropped.
    const Row rows[] = {
        {"at a base", {root(1, 1), memory_node({0, MiB, GiB, 1})}, guess},
        {"below the region", {root(1, 1), at_2gib}, 2 * GiB},
        {"at a region's end", {memory_node({GiB / 2, GiB / 2})}, GiB / 2},
        {"base rounded up", {memory_node({2 * GiB + 1, GiB})}, 2 * GiB + 2 * MiB},
        {"base 0", {memory_node({0, MiB})}, 0},
        {"lowest of all nodes",
         {at_2gib, memory_node({3 * GiB, MiB, 4 * MiB, MiB, 8 * MiB, MiB}, "/more")},
         4 * MiB},
        {"inside one node's region", {at_2gib, memory_node({MiB, GiB}, "/more")}, guess},
        {"nested node", {{"/bus", {}}, memory_node({2 * GiB, GiB}, "/bus/ram")}, 2 * GiB},
        {"no node", {root(1, 1)}, guess},
        {"no reg", {{"/memory", {{"device_type", with_nul("memory")}}}}, guess},
        {"another type", {with(at_2gib, "device_type", with_nul("memory-controller"))}, guess},
        {"size 0", {memory_node({0, 0, 2 * GiB, GiB})}, 2 * GiB},
        {"part of an entry", {memory_node({2 * GiB, GiB, 0})}, 2 * GiB},
        {"usable memory", {with(at_2gib, "kelvo,usable-memory", cells({3 * GiB, MiB}))}, 3 * GiB},
        {"short usable memory", {with(at_2gib, "kelvo,usable-memory", cells({3 * GiB}))}, guess},
        {"empty usable memory", {with(at_2gib, "kelvo,usable-memory", "")}, guess},
        {"above 4 GiB", {root(2, 1), memory_node({1, 0, GiB, 0, 2 * GiB, GiB})}, 2 * GiB},
        {"size of 4 GiB", {root(1, 2), memory_node({4 * MiB, 1, 0})}, guess},
        {"size of 4 GiB, above", {root(2, 2), memory_node({0, 2 * GiB, 1, 0})}, 2 * GiB},
        {"end wraps in 64 bits", {root(2, 2), memory_node({0, 4 * MiB, ~0U, ~0U})}, guess},
        {"last 2 MiB boundary", {memory_node({0xffe00000, MiB})}, 0xffe00000},
        {"rounding would wrap", {memory_node({0xffe00001, MiB})}, guess},
        {"short cell count", {{"/", {{"#size-cells", "\2"}}}, at_2gib}, 2 * GiB},
        {"3 address cells", {root(3, 1), memory_node({0, 0, 2 * GiB, GiB})}, guess},
        {"0 address cells", {root(0, 1), at_2gib}, guess},
        {"0 size cells", {root(1, 0), at_2gib}, guess},
    };
    for (const auto& [what, nodes, expected] : rows)
        EXPECT_EQ(boot_choose_memory_start(guess, make_devicetree(nodes).data()), expected) << what;
}

TEST(MemoryStart, GuessStandsWithoutADevicetree) {
    const Bytes tree = make_devicetree({memory_node({2 * GiB, GiB})});
    EXPECT_EQ(boot_choose_memory_start(guess, nullptr), guess);
    // Changes one byte of the magic number and nothing else, so the tree would still yield 2 GiB
    // if that number went unchecked.
    EXPECT_EQ(boot_choose_memory_start(guess, ("?" + tree.substr(1)).data()), guess);

    // The sanitizer would report any look at this address, as a processor would abort.
    const auto* misaligned = reinterpret_cast<const void*>(0x1002);
    // 0x1002 is even but not a multiple of 4, so testing the lowest bit alone would let it
    // through.
    EXPECT_EQ(boot_choose_memory_start(guess, misaligned), guess);
}

} // namespace
