// The kernel's devicetree, the exit from boot services and the virtual address map.
#include <gmock/gmock.h>

#include "tests/firmware/devices.h"

namespace {

using Addresses = std::vector<uint64_t>;

// The virtual addresses that the default runtime regions get, in the order of physical. Each keeps
// the low 16 bits of its physical address: 0xbf7f3000 becomes 0x20003000.
const Addresses assigned = {0x20003000, 0x20200000, 0x20400000};
const Addresses physical = {0xbf7f3000, 0xbf800000, 0xbfa00000};

const Strings no_tree = {"ERROR: Unable to construct new device tree.",
                         "ERROR: Failed to update FDT and exit boot services"};

// A tree whose /chosen has one property, "bootargs", in pieces that a test can change.
struct TreeParts {
    enum Tag : uint32_t {
        begin_node = 1,
        end_node = 2,
        property = 3,
        nop = 4,
        end = 9
    };

    uint32_t version = 17;
    // One entry of two 64-bit zeros, which ends the list.
    Bytes reservations = cells({0, 0, 0, 0});
    // Tag, length and name offset, then the value. The length 4 counts "old" with its NUL, and
    // offset 0 is the start of the strings block, so a test that changes the value must state a
    // fitting length itself.
    Bytes bootargs = cells({property, 4, 0}) + with_nul("old");
    // Closes /chosen, then the root, then the whole structure.
    Bytes last_tags = cells({end_node, end_node, end});
    bool blocks_reversed = false;
    uint32_t reservations_misalignment = 0;
    uint32_t structure_misalignment = 0;
    uint32_t free_space = 0;

    // Builds the body first, because the header needs the offsets and the total size. With the
    // defaults the reservations lie at 40, the structure at 56 and the strings at 104, and the
    // total is 113 bytes.
    Bytes join() const {
        constexpr uint32_t header_size = 40;
        const Bytes structure =
            cells({begin_node, 0, begin_node}) + Bytes("chosen\0\0", 8) + bootargs + last_tags;
        const Bytes strings = with_nul("bootargs");
        Bytes body;
        const auto append = [&](const Bytes& block, uint32_t misalignment = 0) -> uint32_t {
            // Rounds up to a multiple of 8, so 13 becomes 16, then adds the wanted misalignment.
            // The header's 40 bytes are a multiple of 8 too, so alignment in the body is alignment
            // in the tree.
            body.resize((body.size() + 7) / 8 * 8 + misalignment);
            body += block;
            return header_size + body.size() - block.size();
        };
        // The structure stays in the middle. Reversing swaps the strings and the reservations
        // around it, and the header below swaps their offsets to match.
        const uint32_t first =
            blocks_reversed ? append(strings) : append(reservations, reservations_misalignment);
        const uint32_t structure_offset = append(structure, structure_misalignment);
        const uint32_t last = append(blocks_reversed ? reservations : strings);
        // The free space counts in the total size but belongs to no block.
        body.resize(body.size() + free_space);
        // Ten words that make up header_size. The structure's size came with version 17, so an
        // older tree has 0 there and a reader must find the end by the tags.
        return big_endian(0xd00dfeed, 4) + big_endian(header_size + body.size(), 4) +
               cells({structure_offset, blocks_reversed ? first : last,
                      blocks_reversed ? last : first, version, 16, 0}) +
               big_endian(strings.size(), 4) + big_endian(version >= 17 ? structure.size() : 0, 4) +
               body;
    }
};

Bytes kernel_memory_map(const Firmware& firmware) {
    return firmware.machine.read(firmware.chosen_number("kelvo,uefi-mmap-start"),
                                 firmware.chosen_number("kelvo,uefi-mmap-size"));
}

Bytes runtime_descriptors(const Firmware& firmware) {
    const Bytes map = kernel_memory_map(firmware);
    Bytes descriptors;
    // The step is the firmware's descriptor size, which may exceed the 40 bytes of the fields. The
    // attributes are at offset 32 and the virtual address at 16.
    for (size_t offset = 0; offset < map.size(); offset += firmware.descriptor_size) {
        if ((read_little_endian(map, offset + 32, 8) & runtime_attribute) != 0)
            descriptors += map.substr(offset, firmware.descriptor_size);
    }
    return descriptors;
}

Addresses virtual_addresses(const Firmware& firmware) {
    const Bytes descriptors = runtime_descriptors(firmware);
    Addresses addresses;
    for (size_t offset = 0; offset < descriptors.size(); offset += firmware.descriptor_size)
        addresses.push_back(read_little_endian(descriptors, offset + 16, 8));
    return addresses;
}

// Adds runtime regions, as a firmware event might, just before one call of a service.
void grow_map_before(Firmware& firmware, const std::string& service, size_t occurrence, int count) {
    // The strings and numbers are copied because the callback outlives this function. The firmware
    // is captured by reference, since the callback must change the caller's object.
    firmware.before_call = [=, &firmware](const std::string& called) {
        // The call now being made is already in the log, so occurrence counts from 1.
        if (called == service && firmware.calls_to(service).size() == occurrence) {
            for (int i = 0; i < count; ++i)
                firmware.memory.regions.push_back(runtime_region(0xc0000000 + i * MiB, 1));
            // A new key makes the one that the stub read earlier stale, as after a real change of
            // the map.
            ++firmware.memory.map_key;
        }
        return Status::success;
    };
}

TEST(KernelDevicetree, KeepsWhatTheStubDoesNotWriteAndDropsReservations) {
    // The old kelvo,uefi-mmap-size has 12 bytes and must shrink to 4, while kelvo,initrd-start and
    // the unknown property must survive unchanged.
    const Properties old_chosen = {{"bootargs", with_nul("old")},
                                   {"kelvo,initrd-start", cells({0, 1})},
                                   {"kelvo,uefi-mmap-size", cells({1, 2, 3})},
                                   {"other", "kept"}};
    const Bytes source = make_devicetree({{"/chosen", old_chosen}, memory_node({0, MiB})}, 3);
    // Empty options leave the source's bootargs in place; others replace them, quotes and dashes
    // included.
    for (const std::string options : {"", "new \"a b\" -- c"}) {
        Firmware firmware(options);
        firmware.tables[guid::devicetree] = firmware.memory.place(source);
        firmware.boot();

        const Properties chosen = firmware.chosen();
        EXPECT_EQ(chosen.at("bootargs"), with_nul(options.empty() ? "old" : options));
        EXPECT_EQ(chosen.at("kelvo,initrd-start"), cells({0, 1}));
        EXPECT_EQ(chosen.at("other"), "kept");
        EXPECT_EQ(chosen.at("kelvo,uefi-system-table"), cells({0, firmware.system_table}));
        EXPECT_EQ(chosen.at("kelvo,uefi-mmap-start").size(), 8U);
        EXPECT_EQ(chosen.at("kelvo,uefi-mmap-size").size(), 4U);
        EXPECT_EQ(read_properties(firmware.devicetree, "/memory"),
                  read_properties(source, "/memory"));
        EXPECT_EQ(count_reservations(firmware.devicetree), 0);
        EXPECT_LT(firmware.devicetree.size(), KiB) << "not packed";
    }
}

TEST(KernelDevicetree, UnusableSourceReturnsToTheFirmware) {
    const Bytes tree = make_devicetree({});
    Bytes too_large = tree;
    // The size in the header is raised along with the real one, so the tree is not truncated and
    // just the limit of 2 MiB can refuse it.
    too_large.replace(4, 4, cells({2 * MiB + 1})).resize(2 * MiB + 1);
    const std::pair<Bytes, Strings> rows[] = {
        {"?" + tree.substr(1), Strings{"ERROR: Device Tree header not valid!"} + no_tree},
        {tree.substr(0, tree.size() - 1), Strings{"ERROR: Truncated device tree! foo!"} + no_tree},
        {too_large, no_tree},
    };
    for (const auto& [file, errors] : rows) {
        Firmware firmware("dtb=x");
        add_volume(firmware, {{"x", {file}}});
        EXPECT_EQ(firmware.start(), Status::load_error);
        EXPECT_EQ(firmware.errors(), errors);
        EXPECT_TRUE(firmware.memory.pages().empty());
    }
}

TEST(KernelDevicetree, DamagedBodyIsRefusedInAFileAndInTheFirmwaresTable) {
    using enum TreeParts::Tag;
    // Several lengths are chosen to wrap in 32 bits. A property's header takes 12 bytes, so
    // 0xfffffff4 leads back to its own tag, which a careless reader would meet forever. 0xfffffffc
    // leads 8 bytes on, to a no-op tag inside the header, after which all looks sound. 0xffffffff
    // rounds up to 0. The length 16 exceeds the 12 bytes of tags that are left.
    const std::pair<const char*, TreeParts> rows[] = {
        {"endless reservations", {.reservations = cells({0, 0, 0, 1})}},
        {"length leads to its own tag", {.bootargs = cells({property, 0xfffffff4, 0})}},
        {"the same in version 16", {.version = 16, .bootargs = cells({property, 0xfffffff4, 0})}},
        {"length leads into its header", {.bootargs = cells({property, 0xfffffffc, nop, nop})}},
        {"length rounds up to none", {.bootargs = cells({property, 0xffffffff, 0})}},
        {"value runs into the strings", {.bootargs = cells({property, 16, 0})}},
        {"unknown tag", {.last_tags = cells({end_node, end_node, 5, end})}},
        {"no end tag", {.last_tags = cells({end_node, end_node})}},
        {"unaligned reservations", {.reservations_misalignment = 1}},
        {"unaligned tags", {.structure_misalignment = 2}},
    };
    for (const auto& [damage, tree] : rows) {
        // The first options take the tree from the file, the empty ones from the firmware's table.
        // The table is damaged in both cases, so it cannot stand in for the file.
        for (const std::string options : {"dtb=x", ""}) {
            SCOPED_TRACE(damage + (", options: " + options));
            Firmware firmware(options);
            add_volume(firmware, {{"x", {tree.join()}}});
            firmware.tables[guid::devicetree] = firmware.memory.place(tree.join());
            EXPECT_EQ(firmware.start(), Status::load_error);
            // No message about the header may appear, since these headers pass and the damage lies
            // behind them.
            EXPECT_EQ(firmware.errors(), no_tree);
            EXPECT_TRUE(firmware.memory.pages().empty());
            EXPECT_EQ(firmware.blocks_held_besides_tables(), 0U);
        }
    }
}

TEST(KernelDevicetree, UnusualButSoundSourceBoots) {
    using enum TreeParts::Tag;
    // Each row is unusual in one respect a strict reader might refuse. The 48 zero bytes are the
    // entry that ends the reservations and two spare ones.
    const std::pair<const char*, TreeParts> rows[] = {
        {"version 16", {.version = 16}},
        {"free space", {.free_space = 100}},
        {"spare reservation slots", {.reservations = cells({0, MiB, 0, KiB}) + Bytes(48, '\0')}},
        {"no-op tags", {.last_tags = cells({nop, end_node, nop, end_node, nop, end})}},
        {"an empty value", {.bootargs = cells({property, 0, 0})}},
        {"blocks reversed", {.blocks_reversed = true}},
    };
    for (const auto& [form, tree] : rows) {
        SCOPED_TRACE(form);
        Firmware firmware("dtb=x");
        add_volume(firmware, {{"x", {tree.join()}}});
        ASSERT_EQ(firmware.start(), Status::success);
        EXPECT_EQ(firmware.chosen().at("bootargs"), with_nul("dtb=x"));
    }
}

TEST(RuntimeMap, KernelAndFirmwareGetTheSameAddressesAtAnyDescriptorSize) {
    // The first size is just the fields, and 44 is not a multiple of 8, so descriptors then lie
    // unaligned.
    for (const uint32_t descriptor_size : {40, 44, 48, 200}) {
        Firmware firmware;
        firmware.descriptor_size = descriptor_size;
        firmware.boot();
        EXPECT_EQ(firmware.chosen_number("kelvo,uefi-mmap-desc-size"), descriptor_size);
        EXPECT_EQ(firmware.chosen_number("kelvo,uefi-mmap-desc-ver"), 1U);
        EXPECT_EQ(kernel_memory_map(firmware).size(),
                  firmware.memory.describe().size() * descriptor_size);
        EXPECT_EQ(virtual_addresses(firmware), assigned);
        // The firmware must get the kernel's runtime descriptors byte for byte, or the two would
        // disagree about where the runtime services are.
        EXPECT_EQ(firmware.virtual_map, runtime_descriptors(firmware));
    }
}

TEST(RuntimeMap, RangesNeverOverlapAndOnlyAlignedLargeRegionsStartABlock) {
    // The first region covers offsets 0xf000 to 0x11000, so the next starts at 0x20020000. The
    // second is 2 MiB aligned but one page long and gets no block of its own, so the third follows
    // at 0x20030000. The third is 2 MiB long, but starting at 0xbf410000 it gets no block either.
    Firmware firmware("", {free_region(Firmware::ram_start, 64 * MiB),
                           runtime_region(0xbf00f000, 2),     // straddles a 64 KiB boundary
                           runtime_region(0xbf200000, 1),     // aligned, but small
                           runtime_region(0xbf410000, 512)}); // large, but not aligned
    firmware.boot();
    EXPECT_EQ(virtual_addresses(firmware), (Addresses{0x2000f000, 0x20020000, 0x20030000}));
}

TEST(RuntimeMap, OptionsAndPropertiesTablesDecideTheMapping) {
    struct Row {
        std::string options;
        Bytes guid, table;
        Addresses addresses;
        size_t calls;
    };
    // Bit 0 of the properties table keeps physical addresses, though the call is still made. In
    // the runtime properties table a mask without 0x80, such as 0x3f7f, rules out the call as
    // well, and so does efi=novamap. The last row's GUID differs in one byte, so its table must be
    // ignored even though its mask is 0.
    const Row rows[] = {
        {"", guid::properties, lay_out({{8, little_endian(1, 8)}}), physical, 1},
        {"", guid::properties, lay_out({{8, little_endian(2, 8)}}), assigned, 1},
        {"", guid::runtime_properties, lay_out({{4, le32(0x3f7f)}}), physical, 0},
        {"", guid::runtime_properties, lay_out({{4, le32(0x80)}}), assigned, 1},
        {"efi=novamap", guid::runtime_properties, lay_out({{4, le32(0x80)}}), physical, 0},
        {"", guid::runtime_properties.substr(0, 15) + "?", lay_out({{4, le32(0)}}), assigned, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        Firmware firmware(row.options);
        firmware.tables[row.guid] = firmware.memory.place(row.table);
        firmware.boot();
        EXPECT_EQ(virtual_addresses(firmware), row.addresses);
        EXPECT_EQ(firmware.calls_to("SetVirtualAddressMap").size(), row.calls);
    }
}

// The boot goes on after the refusal. Three zeros show that the runtime descriptors are still
// there but no longer claim addresses the firmware did not accept.
TEST(RuntimeMap, RefusedMapLeavesTheKernelZeros) {
    Firmware firmware;
    firmware.fail("SetVirtualAddressMap", Status::unsupported);
    firmware.boot();
    EXPECT_EQ(virtual_addresses(firmware), Addresses(3, 0));
}

TEST(RuntimeMap, MoreRegionsThanTheListHoldsIsAnError) {
    // The list's block is 1,280 bytes: 26 descriptors, of which the default map has 3.
    for (const int added : {23, 24}) {
        Firmware firmware;
        // With the 3 default regions, 23 more fill the list exactly and 24 make one too many.
        grow_map_before(firmware, "GetMemoryMap", 3, added);
        EXPECT_EQ(firmware.start(), added == 23 ? Status::success : Status::load_error);
        EXPECT_EQ(firmware.virtual_map.size(), added == 23 ? 26U * 48 : 0);
        EXPECT_EQ(firmware.blocks_held_besides_tables(), added == 23 ? 3U : 0U);
    }
}

TEST(Exit, StaleKeyIsAnsweredByOneMoreReadAndNothingElse) {
    Firmware firmware;
    // The map grows during the first ExitBootServices, so that call fails on its key and the stub
    // has to read the map again.
    grow_map_before(firmware, "ExitBootServices", 1, 1);
    firmware.boot();
    // After the failure no other boot service may be called. Both reads state 1280 bytes, which
    // shows that the buffer is reused.
    EXPECT_THAT(Strings(firmware.calls.end() - 5, firmware.calls.end()),
                testing::ElementsAre("GetMemoryMap(1280)", "ExitBootServices()",
                                     "GetMemoryMap(1280)", "ExitBootServices()",
                                     "SetVirtualAddressMap()"));
    // The fourth address belongs to the region that was added, so the list was made again from the
    // second read.
    EXPECT_EQ(virtual_addresses(firmware),
              (Addresses{0x20003000, 0x20200000, 0x20400000, 0x20410000}));
    EXPECT_EQ(firmware.virtual_map, runtime_descriptors(firmware));
}

TEST(Exit, ThereIsNoThirdAttemptAndNoLargerBuffer) {
    Firmware always_stale;
    always_stale.before_call = [](const std::string& service) {
        // The error is returned in place of the service's own result, at every attempt.
        return service == "ExitBootServices" ? Status::invalid_parameter : Status::success;
    };
    EXPECT_EQ(always_stale.start(), Status::load_error);
    EXPECT_EQ(always_stale.calls_to("ExitBootServices").size(), 2U);

    Firmware outgrown;
    // The 30 new descriptors alone need 30 * 48 = 1440 bytes, more than the buffer's 1280. The
    // second read fails, so a second exit is not tried.
    grow_map_before(outgrown, "ExitBootServices", 1, 30);
    EXPECT_EQ(outgrown.start(), Status::load_error);
    EXPECT_EQ(outgrown.calls_to("ExitBootServices").size(), 1U);
}

} // namespace
