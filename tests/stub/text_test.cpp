// The small routines that read text.
#include <gtest/gtest.h>

#include <cctype>

#include "stub/text/arguments.h"
#include "stub/text/ctype.h"
#include "stub/text/numbers.h"
#include "stub/text/strings.h"

namespace {

TEST(Ctype, AgreesWithTheCLibraryOnAsciiAndKnowsTheUpperHalf) {
    for (int byte = 0; byte < 0x80; ++byte) {
        const int classes = (isupper(byte) ? 0x01 : 0) | (islower(byte) ? 0x02 : 0) |
                            (isdigit(byte) ? 0x04 : 0) | (iscntrl(byte) ? 0x08 : 0) |
                            (ispunct(byte) ? 0x10 : 0) | (isspace(byte) ? 0x20 : 0) |
                            (isxdigit(byte) && isalpha(byte) ? 0x40 : 0) | (byte == ' ' ? 0x80 : 0);
        EXPECT_EQ(stub_ctype_table.of_byte[byte], classes) << byte;
    }
    for (const auto& [byte, classes] : {std::pair{0x9f, 0x00},
                                        {0xa0, 0xa0},
                                        {0xbf, 0x10},
                                        {0xc0, 0x01},
                                        {0xd7, 0x10},
                                        {0xde, 0x01},
                                        {0xdf, 0x02},
                                        {0xf7, 0x10},
                                        {0xff, 0x02}})
        EXPECT_EQ(stub_ctype_table.of_byte[byte], classes) << byte;
}

TEST(Arguments, SplitIntoNameValueAndRest) {
    const std::tuple<std::string, const char*, const char*, const char*> rows[] = {
        {"word \t next", "word", nullptr, "next"},
        {"a=b=c d", "a", "b=c", "d"},
        {"a=", "a", "", ""},
        {"=a=b", "=a", "b", ""},
        {"a=\"b c\" d", "a", "b c", "d"},
        {"a=\"b\"c", "a", "b\"c", ""},
        {"a=b\"c\"", "a", "b\"c\"", ""},
        {"a=\"", "a", "", ""},
        {"\"a=b c\" d", "a", "b c", "d"},
        {"\"a\"=b", "a\"", "b", ""},
        {"\"", "", nullptr, ""},
        {"\"\" d", "", nullptr, "d"},
    };
    for (auto [text, expected_name, expected_value, rest] : rows) {
        SCOPED_TRACE(text);
        char* name = nullptr;
        char* value = nullptr;
        EXPECT_STREQ(stub_split_next_argument(text.data(), &name, &value), rest);
        EXPECT_STREQ(name, expected_name);
        EXPECT_STREQ(value, expected_value);
    }
}

TEST(Strings, CompareAndSearch) {
    EXPECT_EQ(stub_strncmp("abx", "aby", 2), 0);
    EXPECT_EQ(stub_strncmp("ab", "ab", 9), 0);
    EXPECT_EQ(stub_strncmp("a", "az", 2), -1);
    EXPECT_EQ(stub_strncmp("\x80", "\x01", 1), 1);
    EXPECT_STREQ(stub_strstr("ddtb=dtb=", "dtb="), "dtb=dtb=");
    EXPECT_STREQ(stub_strstr("a dtb=", "dtb="), "dtb=");
    EXPECT_STREQ(stub_strstr("dtb", "dtb="), nullptr);
    EXPECT_STREQ(stub_strstr("a", ""), "a");
}

TEST(Numbers, UnsignedInAnyBase) {
    const std::tuple<const char*, uint32_t, uint64_t, const char*> rows[] = {
        {"0x1f", 0, 31, ""},  {"0X1F", 0, 31, ""}, {"017", 0, 15, ""},
        {"019", 0, 1, "9"},   {"0xg", 0, 0, "xg"}, {"0xg", 16, 0, "g"},
        {"0x1", 10, 0, "x1"}, {"ff", 10, 0, "ff"}, {"fg", 36, 15, "g"},
        {"-1", 0, 0, "-1"},   {" 1", 0, 0, " 1"},  {"18446744073709551617", 0, 1, ""},
    };
    for (const auto& [text, base, value, rest] : rows) {
        const char* end = nullptr;
        EXPECT_EQ(stub_parse_ull(text, &end, base), value) << text;
        EXPECT_STREQ(end, rest) << text;
    }
}

TEST(Numbers, SignsAndSizeSuffixes) {
    EXPECT_EQ(stub_parse_long("-0x10", nullptr, 0), -16);
    EXPECT_EQ(stub_parse_long("-2147483648", nullptr, 10), INT32_MIN);
    EXPECT_EQ(stub_parse_long("4294967297", nullptr, 10), 1);

    const std::tuple<const char*, uint64_t, const char*> rows[] = {
        {"3", 3, ""},
        {"3kb", 3 << 10, "b"},
        {"010M", 8 << 20, ""},
        {"1g", 1 << 30, ""},
        {"1T", 1ULL << 40, ""},
        {"1p", 1ULL << 50, ""},
        {"17E", 1ULL << 60, ""},
        {"0x1E", 30, ""},
        {"3x", 3, "x"},
    };
    for (const auto& [text, value, rest] : rows) {
        const char* end = nullptr;
        EXPECT_EQ(stub_parse_size(text, &end), value) << text;
        EXPECT_STREQ(end, rest) << text;
    }
}

TEST(Numbers, ItemsSayWhatFollowsThem) {
    const std::tuple<const char*, int, int32_t, const char*> rows[] = {
        {nullptr, 0, 9, nullptr}, {"", 0, 9, ""},         {"-x", 0, 9, "-x"},
        {"-5 x", 1, -5, " x"},    {"0x10,2", 2, 16, "2"}, {"1-3", 3, 1, "-3"},
    };
    for (auto [cursor, result, expected_value, rest] : rows) {
        int32_t value = 9;
        EXPECT_EQ(stub_parse_int_item(&cursor, &value), result);
        EXPECT_EQ(value, expected_value);
        EXPECT_STREQ(cursor, rest);
    }
}

TEST(Numbers, ListsExpandRangesWithinTheirCapacity) {
    const std::tuple<const char*, uint32_t, std::vector<int32_t>, const char*> rows[] = {
        {"1,3-5,-2--1 x", 9, {6, 1, 3, 4, 5, -2, -1}, " x"},
        {"1,x", 9, {1, 1}, "x"},
        {"1,5-3,7", 9, {1, 1}, "-3,7"},
        {"1,2,3", 3, {2, 1, 2}, "3"},
        {"1-9", 3, {2, 1, 2}, ""},
        {"1", 1, {0}, "1"},
        {"1,3-5", 0, {4}, ""},
        {"2147483646-2147483647", 9, {2, INT32_MAX - 1, INT32_MAX}, ""},
    };
    for (const auto& [text, capacity, expected, rest] : rows) {
        std::vector<int32_t> values(expected.size());
        EXPECT_STREQ(stub_parse_int_list(text, capacity, values.data()), rest) << text;
        EXPECT_EQ(values, expected) << text;
    }
}

} // namespace
