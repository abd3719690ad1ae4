// The image's own string routines, as ARM code: on the host their names belong to the C library.
#include <gtest/gtest.h>

#include "tests/machine/board.h"

namespace {

constexpr uint32_t text = Board::spare_memory + 1; // unaligned, which the machine would notice

TEST(Freestanding, CopiesAndFillsTouchExactlyTheirBytes) {
    struct Row {
        const char* routine;
        std::vector<uint32_t> arguments;
        const char* expected;
    };
    // The twelve letters reach beyond each target, so a byte too many shows up. The memmove rows
    // overlap in both directions: copying 9 bytes up by 2 in ascending order would repeat "ab"
    // instead of giving "ababcdefghil". The memset value has a bit above the low byte, which must
    // be ignored.
    const Row rows[] = {
        {"memcpy", {text + 6, text, 5}, "abcdefabcdel"},
        {"memcpy", {text, text + 6, 0}, "abcdefghijkl"},
        {"memmove", {text + 2, text, 9}, "ababcdefghil"},
        {"memmove", {text, text + 2, 9}, "cdefghijkjkl"},
        {"memset", {text + 1, 0x100 + '-', 9}, "a---------kl"},
    };
    Board board(small_image());
    for (const auto& [routine, arguments, expected] : rows) {
        // Each row starts from fresh letters, as the one before has overwritten some.
        board.write(text, "abcdefghijkl");
        EXPECT_EQ(board.call(board[routine], arguments), arguments[0]) << routine;
        EXPECT_EQ(board.read_string(text), expected) << routine;
    }
}

TEST(Freestanding, SearchesAndComparisonsTreatBytesAsUnsigned) {
    constexpr uint32_t other = text + 16;
    Board board(small_image());
    board.write(text, "a/b/\xe9");
    board.write(other, "a/b/c");
    const auto call = [&](const char* routine, const std::vector<uint32_t>& arguments) {
        return board.call(board[routine], arguments);
    };
    // Only the sign of a comparison is specified, so any negative or positive result is reduced to
    // -1 or 1.
    const auto sign = [](uint32_t result) { return std::clamp<int32_t>(result, -1, 1); };

    EXPECT_EQ(call("strlen", {text}), 5U);
    EXPECT_EQ(call("strnlen", {text, 3}), 3U);
    EXPECT_EQ(call("strnlen", {text, 9}), 5U);
    EXPECT_EQ(call("memchr", {text, 0xe9, 5}), text + 4);
    // The byte is at offset 4, just outside a limit of four.
    EXPECT_EQ(call("memchr", {text, 0xe9, 4}), 0U);
    EXPECT_EQ(call("strrchr", {text, '/'}), text + 3);
    // The terminator counts as part of the string, so searching for 0 finds the end and not null.
    EXPECT_EQ(call("strrchr", {text, 0}), text + 5);
    EXPECT_EQ(call("strrchr", {text, 'x'}), 0U);
    EXPECT_EQ(sign(call("memcmp", {text, other, 4})), 0);
    // 0xe9 must rank above 'c', 0x63; as a signed char it would be negative and rank below.
    EXPECT_EQ(sign(call("memcmp", {text, other, 5})), 1);
    EXPECT_EQ(sign(call("strcmp", {other, text})), -1);
    // text + 5 is the terminator, an empty string, which sorts before any other.
    EXPECT_EQ(sign(call("strcmp", {text + 5, other})), -1);
    EXPECT_EQ(sign(call("strcmp", {text, text})), 0);
}

} // namespace
