#include "stub/text/format.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace std::string_literals;

template <typename... Arguments>
std::string format(const char* directives, Arguments... arguments) {
    std::vector<char> buffer(stub_snprintf(nullptr, 0, directives, arguments...) + 1, '?');
    const uint32_t length = stub_snprintf(buffer.data(), buffer.size(), directives, arguments...);
    EXPECT_EQ(buffer.at(length), '\0') << directives;
    return {buffer.data(), length};
}

template <typename Argument>
void expect_all(std::initializer_list<std::tuple<const char*, Argument, std::string>> rows) {
    for (const auto& [directives, argument, expected] : rows)
        EXPECT_EQ(format(directives, argument), expected) << directives;
}

TEST(Format, IntegersAgreeWithTheCLibrary) {
    std::mt19937_64 random(1);
    for (int round = 0; round < 20000; ++round) {
        std::string directive = "%";
        for (const char flag : "-+ #0"s)
            directive.append(random() % 3 == 0 ? 1 : 0, flag);
        directive += std::array{"", "1", "7", "25"}[random() % 4];
        directive += std::array{"", "", ".", ".3", ".24"}[random() % 5];
        const std::string length = std::array{"", "hh", "h", "ll"}[random() % 4];
        directive += length + "diuoxX"[random() % 6];

        // Never 0 at any length: the C library gives that no "0x".
        const uint64_t value = (random() >> (random() % 64)) | uint64_t{1} << (random() % 8);
        const auto expect_same = [&](auto argument) {
            char expected[64];
            snprintf(expected, sizeof(expected), directive.c_str(), argument);
            ASSERT_EQ(format(directive.c_str(), argument), expected) << directive;
        };
        if (length == "ll")
            expect_same(value);
        else
            expect_same(static_cast<uint32_t>(value));
    }
}

TEST(Format, ZeroExtremesAndAddresses) {
    expect_all<int32_t>({{"%d", 0, "0"},
                         {"%.0d", 0, ""},
                         {"%5.0d", 0, "     "},
                         {"%.0hhu", 256, ""},
                         {"%#o", 0, "0"},
                         {"%#.0o", 0, "0"},
                         {"%#x", 0, "0x0"},
                         {"%#.0x", 0, ""},
                         {"%lx", -1, "ffffffff"},
                         {"%ld", INT32_MIN, "-2147483648"}});
    expect_all<uint64_t>({{"%llu", UINT64_MAX, "18446744073709551615"},
                          {"%llo", UINT64_MAX, "1777777777777777777777"},
                          {"%lld", uint64_t{1} << 63, "-9223372036854775808"}});
    const auto* address = reinterpret_cast<void*>(0x12ab);
    expect_all<const void*>(
        {{"%p", address, "000012ab"}, {"%#llp", address, "0x000012ab"}, {"%.2p", address, "12ab"}});
}

TEST(Format, StringsAndCharacters) {
    expect_all<const char*>({{"%.3s", "abcdef", "abc"},
                             {"%05s", "ab", "   ab"},
                             {"%-4hs|", "ab", "ab  |"},
                             {"%8s", nullptr, "  (null)"},
                             {"%.6ls", nullptr, "(null)"},
                             {"%.5s", nullptr, ""}});
    expect_all<int>({{"%3c", 'A', "  A"},
                     {"%.0c", 0x141, "A"},
                     {"%c", 0, "\0"s},
                     {"%.1lc", 0x1263a, "\xe2\x98\xba"},
                     {"%2lc", 0, "  "}});
    EXPECT_EQ(format("%*d|%*.*s|%.*d", -3, 1, 3, 1, "ab", -1, 0), "1  |  a|0");
}

TEST(Format, Utf16BecomesWholeUtf8Characters) {
    expect_all<const char16_t*>({
        {"%ls", u"\x7f\x80\x7ff\x800\xffff", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
        {"%4ls", u"\xe9", "  \xc3\xa9"},
        {"%.1ls", u"\xe9", ""},
        {"%.4ls", u"\U0001f600z", "\xf0\x9f\x98\x80"},
        {"%ls", u"\xd800z\xdc00", "\xef\xbf\xbdz\xef\xbf\xbd"},
        {"%.3ls", u"\xd800z", ""},
    });
}

TEST(Format, UnknownConversionEndsTheText) {
    expect_all<int>({{"ab%qcd", 0, "ab"},
                     {"ab%n", 0, "ab"},
                     {"ab%5%c", 0, "ab"},
                     {"ab%", 0, "ab"},
                     {"ab%l", 0, "ab"},
                     {"a%%b", 0, "a%b"}});
}

TEST(Format, CutTextEndsInANulAndReportsItsWholeLength) {
    for (const std::string& expected : {"\0"s, "a\0"s, "a\0\0"s, "a\xc3\xa9\0"s}) {
        std::vector<char> buffer(expected.size(), '?');
        EXPECT_EQ(stub_snprintf(buffer.data(), buffer.size(), "%ls", u"a\xe9"), 3U);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), expected);
    }
}

} // namespace
