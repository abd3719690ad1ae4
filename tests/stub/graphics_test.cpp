#include <gmock/gmock.h>

#include "tests/firmware/devices.h"

namespace {

constexpr int32_t rgb = 0, bgr = 1, bit_mask = 2, blt_only = 3;
constexpr std::array<uint32_t, 4> masks_565 = {0xf800, 0x07e0, 0x001f, 0};
constexpr std::array<uint32_t, 4> masks_with_gap = {0xff000000, 0xff00, 0xff, 0};

const Display monitor = {
    .modes = {{1024, 768, rgb},
              {1024, 768, bgr},
              {1280, 1024, bit_mask, masks_565},
              {1280, 1024, bgr},
              {1024, 1280, bit_mask, masks_with_gap},
              {1920, 1080, blt_only},
              {.width = 2560, .height = 1440, .can_be_queried = false},
              {3840, 2160, 4}},
    .current = 1,
};

Bytes le16(uint32_t value) {
    return little_endian(value, 2);
}

TEST(Graphics, ConsoleOutputIsPreferredAmongThoseWithAFramebuffer) {
    const auto display = [](uint32_t width, int32_t format, bool console) {
        return Display{.modes = {{width, 1, format}}, .carries_console = console};
    };
    const std::pair<std::vector<Display>, uint32_t> rows[] = {
        {{display(1, blt_only, true), display(2, rgb, false), display(3, rgb, true)}, 3},
        {{display(1, blt_only, true), display(2, rgb, false), display(3, rgb, false)}, 2},
        {{display(1, blt_only, true)}, 0},
    };
    for (const auto& [displays, width] : rows) {
        Firmware firmware;
        for (const Display& each : displays)
            add_display(firmware, each);
        firmware.boot();
        const Bytes record = firmware.table(guid::framebuffer);
        EXPECT_EQ(record.empty() ? "none" : record.substr(0x12, 2),
                  width == 0 ? "none" : le16(width));
        EXPECT_EQ(firmware.errors(), Strings{});
        EXPECT_EQ(firmware.blocks_held_besides_tables(), 3U);
    }
}

TEST(Graphics, RequestSwitchesTheModeOrIsReported) {
    const Strings not_found = {"ERROR: Couldn't find requested mode"};
    const std::tuple<const char*, uint32_t, Strings> rows[] = {
        {"", 1, {}},
        {"mode=1", 1, {}},
        {"mode=2", 2, {}},
        {"mode=5", 1, {"ERROR: Invalid PixelFormat"}},
        {"mode=6", 1, {"ERROR: Couldn't get mode information"}},
        {"mode=8", 1, {"ERROR: Requested mode is invalid"}},
        {"1024x768", 1, {}},
        {"1024x768-rgb", 0, {}},
        {"1280x1024", 2, {}},
        {"1280x1024-32", 3, {}},
        {"1024x1280-32", 4, {}},
        {"1280x1024-rgb", 1, not_found},
        {"1920x1080", 1, not_found},
        {"auto", 3, {}},
    };
    for (const auto& [request, mode, errors] : rows) {
        SCOPED_TRACE(request);
        Firmware firmware(std::string("video=efifb:") + request);
        add_display(firmware, monitor);
        firmware.boot();
        EXPECT_EQ(firmware.calls_to("SetMode"),
                  mode == 1 ? Strings{} : Strings{std::to_string(mode)});
        EXPECT_EQ(firmware.errors(), errors);
        EXPECT_EQ(firmware.table(guid::framebuffer).substr(0x12, 2),
                  le16(monitor.modes[mode].width));
        EXPECT_EQ(firmware.blocks_held_besides_tables(), 3U);
    }
}

TEST(Graphics, RecordDescribesEveryPixelFormat) {
    struct Row {
        GraphicsMode mode;
        uint64_t base;
        uint32_t depth, line_length;
        std::vector<char> channels; // size and position of red, green, blue and reserved
    };
    const Row rows[] = {
        {{800, 600, rgb}, 0xc0000000, 32, 3232, {8, 0, 8, 8, 8, 16, 8, 24}},
        {{800, 600, bgr}, 0x120000000, 32, 3232, {8, 16, 8, 8, 8, 0, 8, 24}},
        {{800, 600, -1}, 0xc0000000, 32, 3232, {8, 16, 8, 8, 8, 0, 8, 24}},
        {{800, 600, bit_mask, masks_565}, 0xc0000000, 16, 1616, {5, 11, 6, 5, 5, 0, 0, 0}},
        {{800, 600, bit_mask, masks_with_gap}, 0xc0000000, 24, 2424, {8, 24, 8, 8, 8, 0, 0, 0}},
        {{800, 600, bgr, {}, 16384}, 0xc0000000, 32, 0, {8, 16, 8, 8, 8, 0, 8, 24}},
    };
    for (const Row& row : rows) {
        Firmware firmware;
        add_display(firmware, {.modes = {row.mode}, .framebuffer = row.base});
        firmware.boot();
        const uint32_t base_high = row.base >> 32;
        EXPECT_EQ(firmware.table(guid::framebuffer),
                  lay_out({{0x0f, "\x70"},
                           {0x12, le16(800) + le16(600) + le16(row.depth)},
                           {0x18, le32(row.base) + le32(row.line_length * 600)},
                           {0x24, le16(row.line_length) + Bytes(row.channels.data(), 8)},
                           {0x32, le16(1)},
                           {0x36, le32(base_high != 0 ? 3 : 1) + le32(base_high) + le16(0)}}))
            << "row " << &row - rows;
    }
}

TEST(Graphics, ListPrintsEvenWhenQuietAndWaitsForAKeyOrTenSeconds) {
    for (const bool key_is_pressed : {true, false}) {
        Firmware firmware("quiet video=efifb:list");
        firmware.key_is_pressed = key_is_pressed;
        add_display(firmware, monitor);
        firmware.boot();
        EXPECT_THAT(firmware.console,
                    testing::EndsWith("enabled\nAvailable graphics modes are 0-7\n"
                                      "  * = current mode\n"
                                      "  - = unusable mode\n"
                                      "Mode   0   : Resolution 1024x768-rgb\n"
                                      "Mode   1 * : Resolution 1024x768-bgr\n"
                                      "Mode   2   : Resolution 1280x1024-16\n"
                                      "Mode   3   : Resolution 1280x1024-bgr\n"
                                      "Mode   4   : Resolution 1024x1280-32\n"
                                      "Mode   5  -: Resolution 1920x1080-blt\n"
                                      "Mode   7  -: Resolution 3840x2160-xxx\n"
                                      "\nPress any key to continue (or wait 10 seconds)\n"));
        EXPECT_EQ(firmware.calls_to("SetTimer"), Strings{"type 2, 100000000"});
        EXPECT_EQ(firmware.calls_to("ReadKeyStroke").size(), key_is_pressed ? 1U : 0U);
        EXPECT_EQ(firmware.calls_to("Stall"), Strings{});
    }
}

TEST(Graphics, ListStallsWithoutConsoleInput) {
    Firmware firmware("video=efifb:list");
    firmware.machine.write(firmware.system_table + 36, le32(0));
    add_display(firmware, monitor);
    firmware.boot();
    EXPECT_EQ(firmware.errors(), Strings{"ERROR: Unable to read key, continuing in 10 seconds"});
    EXPECT_EQ(firmware.calls_to("Stall"), Strings{"10000000"});
}

} // namespace
