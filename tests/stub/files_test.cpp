// Where the source devicetree comes from, and what Secure Boot allows.
#include <gmock/gmock.h>

#include "tests/firmware/devices.h"

namespace {

using testing::HasSubstr;

// The origin property tells a test which source reached the kernel. The padding makes a tree large
// enough to span pages.
Bytes tree_from(const std::string& origin, size_t padding = 0) {
    return make_devicetree({{"/chosen", {{"origin", origin}, {"padding", sample_bytes(padding)}}}});
}

TEST(SecureBoot, OnlyADisabledStateLetsFilesIn) {
    struct Row {
        Bytes secure_boot, setup_mode, mok_state; // empty: no such variable
        uint32_t mok_attributes;
        std::string verdict; // empty: disabled
    };
    const std::string enabled = "UEFI Secure Boot is enabled.";
    // Built by count, since a literal "\0" would convert to an empty string, which means "no such
    // variable" here.
    const Bytes zero(1, '\0');
    // SecureBoot must be one byte and SetupMode must be exactly one byte of 1 to count as set.
    // With Secure Boot on, a MokSBStateRT of 1 disables it, but not with attributes 0x7, where the
    // non-volatile bit is added to 0x6. An undecidable state is treated like an enabled one.
    const Row rows[] = {
        {"", "", "", 0, ""},
        {zero, zero, "", 0, ""},
        {"\1", "\1", "", 0, ""},
        {"\1", zero, "\1", 0x6, ""},
        {"\1", zero, "", 0, enabled},
        {"\2", "", "", 0, enabled},
        {"\1", "\2", "", 0, enabled},
        {"\1", "\1\1", "", 0, enabled},
        {"\1", zero, "\1", 0x7, enabled},
        {"\1", zero, "\2", 0x6, enabled},
        {zero + zero, "\1", "", 0, "ERROR: Could not determine UEFI Secure Boot status."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        // The option is found inside a longer word too, so xdtb= names a file just as dtb= does.
        Firmware firmware("xdtb=file");
        add_volume(firmware, {{"file", {tree_from("file")}}});
        firmware.tables[guid::devicetree] = firmware.memory.place(tree_from("table"));
        firmware.variables = {
            {{guid::global_variable, "SecureBoot"}, {row.secure_boot}},
            {{guid::global_variable, "SetupMode"}, {row.setup_mode}},
            {{guid::mok_state, "MokSBStateRT"}, {row.mok_state, row.mok_attributes}}};
        // Rows mark a variable as absent by an empty value, and such entries must go before the
        // boot or the stub would find them.
        std::erase_if(firmware.variables,
                      [](const auto& entry) { return entry.second.value.empty(); });
        firmware.boot();

        const bool disabled = row.verdict.empty();
        EXPECT_EQ(firmware.chosen().at("origin"), disabled ? "file" : "table");
        // With files refused, the volume must not even be opened.
        EXPECT_EQ(firmware.calls_to("OpenVolume").size(), disabled ? 1U : 0U);
        const std::string refusal = row.verdict +
                                    "\nEFI stub: ERROR: Ignoring DTB from command line."
                                    "\nEFI stub: Using DTB from configuration table\n";
        EXPECT_THAT(firmware.console,
                    HasSubstr("Kernel...\nEFI stub: " +
                              (disabled ? "Using DTB from command line\n" : refusal)));
    }
}

TEST(SourceDevicetree, InvalidFirmwareTableIsIgnored) {
    Firmware firmware;
    // Replacing the first byte spoils the magic number and leaves the size as it was.
    firmware.tables[guid::devicetree] = firmware.memory.place("?" + tree_from("table").substr(1));
    firmware.variables[{guid::global_variable, "SecureBoot"}] = {"\1"};
    firmware.boot();
    EXPECT_EQ(firmware.errors(),
              Strings{"ERROR: Invalid header detected on UEFI supplied FDT, ignoring ..."});
    EXPECT_THAT(firmware.console, HasSubstr("Generating empty DTB"));
}

TEST(Files, NamesAreReadFromTheLoadOptions) {
    const std::string longest(255, 'n');
    // Leading slashes and backslashes are dropped and the others become backslashes. A space or
    // newline ends a name, but a tab does not, and quotes have no effect. In the sixth row the
    // name is cut at 255 characters and the search goes on in the rest, "ndtb=b". Upper case does
    // not match, and dtb= at the very end names no file.
    const std::pair<std::string, Strings> rows[] = {
        {"quiet dtb=/\\/boot/x.dtb next", {"boot\\x.dtb"}},
        {"dtb=a\ndtb=\"b\tc", {"a", "\"b\tc"}},
        {with_nul("dtb=a") + "b", {"a"}},
        {"dtb= x", {""}},
        {"dtb=//", {""}},
        {"dtb=" + longest + "ndtb=b", {longest, "b"}},
        {"DTB=a dtb=", {}},
    };
    for (const auto& [options, names] : rows) {
        Firmware firmware(options);
        std::map<std::string, File> empty_files;
        // The files exist but are empty, so each is opened and the tree still comes from the
        // table.
        for (const std::string& name : names)
            empty_files[name] = {};
        add_volume(firmware, empty_files);
        firmware.tables[guid::devicetree] = firmware.memory.place(tree_from("table"));
        firmware.boot();
        EXPECT_EQ(firmware.calls_to("Open"), names) << options;
        EXPECT_EQ(firmware.chosen().at("origin"), "table") << "empty files count as none";
    }
}

TEST(Files, AreJoinedAndMovedOnlyWhenTheyNeedAnotherPage) {
    const Bytes tree = tree_from("files", 6000);
    Firmware firmware("dtb=a dtb=b dtb=c");
    // The first two files make 1001 + 3095 = 4096 bytes, exactly one page, so the second needs no
    // new block. The third does, hence the single move to 2 pages.
    add_volume(firmware, {{"a", {tree.substr(0, 1001)}},
                          {"b", {tree.substr(1001, 3095)}},
                          {"c", {tree.substr(4096)}}});
    firmware.boot();
    EXPECT_EQ(firmware.chosen().at("padding"), sample_bytes(6000));
    EXPECT_THAT(
        firmware.calls_to("AllocatePages"),
        testing::ElementsAre(testing::_, "below 0xffffffff, 1", "below 0xffffffff, 2", testing::_));
}

TEST(Files, ImpossibleSizesFailCleanly) {
    const char* no_memory = "ERROR: Failed to allocate memory for files";
    // File b holds 5 bytes and claims another size. Cut to 32 bits, the first claim would look
    // like 5. The next two wrap when the 5 bytes of file a are added: 0xfffffffd + 5 gives 2. The
    // last claims one byte more than can be read.
    const std::tuple<uint64_t, const char*, Status> rows[] = {
        {(uint64_t{1} << 32) + 5, no_memory, Status::out_of_resources},
        {UINT32_MAX - 2, no_memory, Status::out_of_resources},
        {UINT64_MAX, no_memory, Status::out_of_resources},
        {6, "ERROR: Failed to read file", Status::load_error},
    };
    for (const auto& [claimed_size, message, status] : rows) {
        Firmware firmware("dtb=a dtb=b");
        add_volume(firmware, {{"a", {"first"}}, {"b", {"short", claimed_size}}});
        EXPECT_EQ(firmware.start(), status) << claimed_size;
        EXPECT_EQ(firmware.errors(), (Strings{message, "ERROR: Failed to load device tree!"}));
        // The block that already held file a must be released as well, and all files and volumes
        // closed.
        EXPECT_TRUE(firmware.memory.pages().empty());
        EXPECT_TRUE(firmware.open_objects.empty());
    }
}

TEST(Files, HardLimitIsTriedOnlyWhenThereIsNoRoomBelowTheSoftOne) {
    for (const Status refusal : {Status::out_of_resources, Status::not_found}) {
        Firmware firmware("x=a", Firmware::default_regions(), image_with_every_routine());
        add_volume(firmware, {{"a", {"bytes"}}});
        // The refusal applies to the first allocation, so a second try can succeed.
        firmware.fail("AllocatePages", refusal);
        // The option is "x=" in UTF-16 without a NUL. Its length goes to the routine in bytes,
        // hence the 4 below.
        const uint32_t option = firmware.memory.place(Bytes("x\0=\0", 4));
        const uint32_t results = firmware.memory.allocate_pool(MemoryType::loader_data, 8);
        // Kept for comparison, because a failed call must not write to either result.
        const Bytes untouched = firmware.machine.read(results, 8);

        const Status status = firmware.call(
            "stub_load_files_from_cmdline",
            {firmware.loaded_image, option, 4, 0x80ffffff, 0x81ffffff, results, results + 4});
        const bool retries = refusal == Status::out_of_resources;
        EXPECT_EQ(status, retries ? Status::success : refusal);
        // The address is the highest page below the hard limit, 0x82000000 - 0x1000, and 5 is the
        // size of the file.
        EXPECT_EQ(firmware.machine.read(results, 8),
                  retries ? le32(0x81fff000) + le32(5) : untouched);
    }
}

} // namespace
