#include <gmock/gmock.h>

#include "tests/firmware/devices.h"

namespace {

Bytes loaded_initrd(const Firmware& firmware) {
    const uint64_t start = firmware.chosen_number("kelvo,initrd-start");
    return firmware.machine.read(start, firmware.chosen_number("kelvo,initrd-end") - start);
}

TEST(Initrd, LiesWithinTheKernelsReach) {
    const Bytes disk = sample_bytes(5000);
    for (const auto& [ram, limit] : {std::pair{0x80200000U, "below 0x9fffffff, 2"},
                                     {0x80400000, "below 0xa03fffff, 2"},
                                     {0xe0000000, "below 0xffffffff, 2"},
                                     {0xf0000000, "below 0xffffffff, 2"}}) {
        Firmware firmware("", {free_region(ram, 64 * MiB)});
        add_initrd(firmware, {disk});
        firmware.boot();
        EXPECT_EQ(firmware.calls_to("AllocatePages").at(1), limit);
        EXPECT_EQ(loaded_initrd(firmware), disk);
        EXPECT_EQ(firmware.chosen().at("kelvo,initrd-end").size(), 8U);
        EXPECT_THAT(firmware.console,
                    testing::HasSubstr(
                        "EFI stub: Loaded initrd from KELVO_EFI_INITRD_MEDIA_GUID device path\n"));
    }
}

TEST(Initrd, OfferedDiskThatIsNotLoadedIsReported) {
    const std::tuple<const char*, uint32_t, const char*, Status> rows[] = {
        {"no pages in range", 5000, "AllocatePages", Status::not_found},
        {"more than announced", 4999, "", Status::success},
        {"nearly 4 GiB", UINT32_MAX, "", Status::success},
    };
    for (const auto& [what, announced, failing_service, status] : rows) {
        Firmware firmware;
        add_initrd(firmware, {sample_bytes(5000), announced});
        firmware.fail(failing_service, status, 2);
        firmware.boot();
        EXPECT_EQ(firmware.errors(), Strings{"ERROR: Failed to load initrd!"}) << what;
        EXPECT_FALSE(firmware.chosen().contains("kelvo,initrd-start")) << what;
        EXPECT_EQ(firmware.memory.pages().size(), 2U) << what;
    }
}

TEST(Initrd, ShorterThanAnnouncedLeavesNoPagesBehind) {
    Firmware firmware;
    add_initrd(firmware, {"short", 3 * page_size});
    firmware.fail("ExitBootServices", Status::device_error);
    EXPECT_EQ(firmware.start(), Status::load_error);
    EXPECT_TRUE(firmware.memory.pages().empty());
}

TEST(Initrd, OptionTurnsItOff) {
    Firmware firmware("noinitrd");
    add_initrd(firmware, {"disk"});
    firmware.boot();
    EXPECT_TRUE(firmware.calls_to("LocateDevicePath").empty());
    EXPECT_FALSE(firmware.chosen().contains("kelvo,initrd-start"));
}

} // namespace
