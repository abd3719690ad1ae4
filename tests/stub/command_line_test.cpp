/*
 * Runs the stub's conversion of UTF-16 load options on the host and checks the text, the reported
 * size and the console output. The fixture wraps the options in a loaded image protocol, calls the
 * stub, copies the returned block and frees it. One test covers single characters and where the
 * text ends, the other the limit of 1023 bytes.
 */
#include "stub/command_line.h"

#include "tests/stub/host_firmware.h"

namespace {

using namespace std::string_literals;

class CommandLine : public HostFirmware {
protected:
    // The options lie in a block of exactly their size, without a NUL.
    static std::pair<std::string, int32_t> convert(const std::u16string& options,
                                                   bool odd_byte = false) {
        restart();
        const std::vector<char16_t> units(options.begin(), options.end());
        EFI_LOADED_IMAGE_PROTOCOL image = {};
        image.LoadOptions = units.data();
        image.LoadOptionsSize = 2 * units.size() + odd_byte;

        int32_t size = 0;
        char* block = stub_get_command_line(&image, &size);
        // The copy stops at the first NUL, while size is what the stub reported, so the rows can
        // tell the two apart.
        const std::string text = block;
        std::free(block);
        return {text, size};
    }
};

TEST_F(CommandLine, IsTheLoadOptionsInUtf8) {
    // The size includes the NUL, so empty options give 1. In the last two rows it exceeds the
    // text: 5 fits one byte for z, three for a replacement character and the NUL.
    const std::tuple<std::u16string, std::string, int32_t> rows[] = {
        {u"", "", 1},
        {u"one \"t o\"\t", "one \"t o\"\t", 11},
        {u"a\nb", "a", 2},
        {u"a\0b"s, "a", 2},
        {u"\xe9\x20ac\U0001f600", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 10},
        {u"\xdc00\xd800z", "\xef\xbf\xbd\xef\xbf\xbdz", 8},
        {u"z\xd800", "z", 2},
        {u"z\xd800\n", "z", 5},
        {u"z\xd800\xd800", "z", 5},
    };
    for (const auto& [options, text, size] : rows) {
        EXPECT_EQ(convert(options), std::pair(text, size));
        EXPECT_EQ(convert(options, true), std::pair(text, size));
        EXPECT_EQ(shown(), "");
    }
}

TEST_F(CommandLine, TooLongIsCutAtTheLastWhiteSpaceOutsideQuotes) {
    const auto x = [](size_t count) { return std::u16string(count, u'x'); };
    EXPECT_EQ(convert(x(1023)).first.size(), 1023U);
    EXPECT_EQ(shown(), "");

    // The second number is the count of bytes kept, without the white space at the cut: 10 + 1 +
    // 989 = 1000. In the sixth row 1022 bytes would fit, but the last character needs three more,
    // so the cut falls back to 500. In the last row neither U+00A0 nor U+0120, whose low byte is
    // that of a space, counts as white space.
    const std::pair<std::u16string, size_t> rows[] = {
        {x(1024), 0},
        {x(10) + u" " + x(989) + u"\t" + x(100), 1000},
        {x(1023) + u" x", 1023},
        {x(10) + u" " + x(5) + u" \"a b" + x(1024), 16},
        {u"\"a b\" " + x(1024), 5},
        {x(500) + u" " + x(521) + u"\x20ac", 500},
        {x(5) + u"\xa0" + x(5) + u"\x120" + x(1024), 0},
    };
    for (const auto& [options, cut] : rows) {
        EXPECT_EQ(convert(options).first, std::string(options.begin(), options.begin() + cut));
        EXPECT_EQ(shown(), "EFI stub: ERROR: Command line is too long: truncated to " +
                               std::to_string(cut) + " bytes\r\n");
    }
}

} // namespace
