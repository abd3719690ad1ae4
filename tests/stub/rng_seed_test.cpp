#include <gtest/gtest.h>

#include "tests/firmware/devices.h"

namespace {

// In a pool block, as an earlier loader would have left it.
uint32_t install_earlier_seed(Firmware& firmware, const Bytes& seed) {
    const uint32_t table = firmware.memory.allocate_pool(MemoryType::acpi_reclaim, 4 + seed.size());
    firmware.store(table, le32(seed.size()) + seed);
    return firmware.tables[guid::seed] = table;
}

TEST(RngSeed, IsRawWhereTheGeneratorAllows) {
    for (const bool has_raw_algorithm : {true, false}) {
        Firmware firmware;
        add_rng(firmware, has_raw_algorithm);
        firmware.boot();
        EXPECT_EQ(firmware.table(guid::seed), le32(32) + Bytes(32, has_raw_algorithm ? 'r' : 'd'));
    }
}

TEST(RngSeed, TakesOverAnEarlierSeedOfUpTo512BytesAndWipesIt) {
    for (const auto& [size, taken] : {std::pair{1U, true}, {512, true}, {513, false}, {0, false}}) {
        SCOPED_TRACE(size);
        const Bytes earlier(size, 'e');
        Firmware firmware;
        add_rng(firmware);
        const uint32_t table = install_earlier_seed(firmware, earlier);
        firmware.boot();

        const Bytes seed = Bytes(32, 'r') + (taken ? earlier : "");
        EXPECT_EQ(firmware.table(guid::seed), le32(seed.size()) + seed);
        EXPECT_EQ(firmware.memory.blocks().contains(table), !taken);
        EXPECT_EQ(firmware.machine.read(table + 4, size), taken ? Bytes(size, '\0') : earlier);
    }
}

TEST(RngSeed, FailureKeepsTheEarlierSeedAndWipesTheNewRecord) {
    for (const auto& [service, occurrence] :
         {std::pair{"GetRNG", 1}, {"InstallConfigurationTable", 2}}) {
        Firmware firmware;
        add_rng(firmware);
        install_earlier_seed(firmware, "earlier");
        firmware.fail(service, Status::device_error, occurrence);
        firmware.boot();

        EXPECT_EQ(firmware.table(guid::seed), le32(7) + "earlier");
        EXPECT_EQ(firmware.calls_to("GetRNG").size(), 1U);
        const uint32_t record = std::stoul(firmware.calls_to("FreePool").back(), nullptr, 0);
        EXPECT_EQ(firmware.machine.read(record, 43), Bytes(43, '\0'));
        EXPECT_NE(firmware.console.find("seed onlyEFI stub: Exiting"), std::string::npos);
    }
}

TEST(RandomBytes, ComeFromTheDefaultAlgorithm) {
    Firmware firmware("", Firmware::default_regions(), image_with_every_routine());
    const uint32_t buffer = firmware.memory.allocate_pool(MemoryType::loader_data, 5);
    EXPECT_EQ(firmware.call("stub_random_bytes", {5, buffer}), Status::not_found);
    add_rng(firmware);
    EXPECT_EQ(firmware.call("stub_random_bytes", {5, buffer}), Status::success);
    EXPECT_EQ(firmware.machine.read(buffer, 5), "ddddd");
}

} // namespace
