/*
 * Checks on the host how the stub prints: the conversion of UTF-8 to UTF-16, the filtering by log
 * level and the cut of long messages. The tests call the output functions directly, then compare
 * the separate pieces in outputs or the text from shown(). Rows that depend on earlier state call
 * restart() first.
 */
#include "stub/console.h"

#include "tests/stub/host_firmware.h"

namespace {

using Console = HostFirmware;
using Outputs = std::vector<std::u16string>;

TEST_F(Console, TextBecomesUtf16InPieces) {
    const std::string x125(125, 'x');
    const std::u16string u125(125, u'x');
    // A piece ends once it holds 126 units. A surrogate pair is not split, so 125 units and a pair
    // make a piece of 127. Bytes that are not valid UTF-8 each become the unit of the same value.
    const std::pair<std::string, Outputs> rows[] = {
        {"", {}},
        {"Hello\n", {u"Hello\r\n"}},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {u"\xe9\x20ac\xd83d\xde00"}},
        {"\xc0\xaf", {u"\xc0\xaf"}},                 // too long for its value
        {"\xed\xa0\x80", {u"\xed\xa0\x80"}},         // a surrogate
        {"\xf4\x90\x80\x80", {u"\xf4\x90\x80\x80"}}, // beyond Unicode
        {"\x80\xf8\xff\xe2\x82", {u"\x80\xf8\xff\xe2\x82"}},
        {x125 + "y", {u125 + u"y"}},
        {x125 + "yz", {u125 + u"y", u"z"}},
        {x125 + "\xf0\x9f\x98\x80z", {u125 + u"\U0001f600", u"z"}},
    };
    for (const auto& [text, expected] : rows) {
        restart();
        stub_output_text(text.c_str());
        EXPECT_EQ(outputs, expected) << text;
    }
}

TEST_F(Console, LevelDecidesWhatIsShown) {
    // The result counts the message with its level word but without "EFI stub: ", so "ERROR: 1"
    // gives 8. A message that is held back gives 0. An unknown level, as in "\0018%d", is printed
    // as it stands.
    const std::tuple<int32_t, const char*, const char*, int32_t> rows[] = {
        {4, STUB_ERROR "%d", "EFI stub: ERROR: 1", 8},
        {4, STUB_WARNING "%d", "", 0},
        {7, STUB_WARNING "%d", "EFI stub: WARNING: 1", 10},
        {4, STUB_INFO "%d", "", 0},
        {7, STUB_INFO "%d", "EFI stub: 1", 1},
        {7, STUB_DEBUG "%d", "", 0},
        {10, STUB_DEBUG "%d", "EFI stub: DEBUG: 1", 8},
        {0, "%d", "1", 1},
        {0, "\001c%d", "1", 1},
        {0, "\0018%d", "\00181", 3},
        {0, "\001", "\001", 1},
        {-1, "%d", "", 0},
    };
    for (const auto& [log_level, format, expected, result] : rows) {
        restart();
        stub_options.log_level = log_level;
        EXPECT_EQ(stub_print_message(format, 1), result) << format;
        EXPECT_EQ(shown(), expected) << format;
    }
}

// Both calls print the same 255 bytes. The one byte too many in the second shows in the result of
// -1 and in the note that follows the text.
TEST_F(Console, MessageIsCutAfter255Bytes) {
    const std::string longest(255, 'x');
    EXPECT_EQ(stub_print_message(STUB_INFO "%s", longest.c_str()), 255);
    EXPECT_EQ(stub_print_message(STUB_INFO "%sy", longest.c_str()), -1);
    EXPECT_EQ(shown(), "EFI stub: " + longest + "EFI stub: " + longest + "[Message truncated]\r\n");
}

} // namespace
