/*
 * Drives the boot arena allocator directly, with the boot_got slots pointing at the fixture's own
 * variables. The tests compare returned addresses, the top and the live count after calls; the
 * addresses are plain numbers that the tests do not dereference.
 */
#include "boot/decompress/arena.h"

#include <gtest/gtest.h>

#include "boot/decompress/got.h"

boot_got_slots boot_got;

namespace {

class Arena : public testing::Test {
protected:
    Arena() {
        boot_got.arena_start = &start;
        boot_got.arena_end = &end;
        boot_got.arena_top = &top;
        boot_got.arena_live_count = &live_count;
    }

    static uintptr_t alloc(int32_t size) {
        return reinterpret_cast<uintptr_t>(boot_arena_alloc(size));
    }

    uintptr_t start = 0x1000, end = 0x1100, top = 0;
    int32_t live_count = 0;
};

TEST_F(Arena, BlocksFollowEachOtherAlignedToFourBytes) {
    EXPECT_EQ(alloc(5), 0x1000U);
    // The top rounds up from 0x1005 to 0x1008. An empty block takes no room, so the next one
    // shares its address, yet both count as live.
    EXPECT_EQ(alloc(0), 0x1008U);
    EXPECT_EQ(alloc(4), 0x1008U);
    EXPECT_EQ(alloc(1), 0x100cU);
    EXPECT_EQ(live_count, 4);
}

TEST_F(Arena, NegativeSizeChangesNothing) {
    EXPECT_EQ(alloc(-1), 0U);
    EXPECT_EQ(top, 0U);
    EXPECT_EQ(live_count, 0);
}

TEST_F(Arena, RequestThatReachesTheEndUsesItUpUntilTheLastRelease) {
    ASSERT_NE(alloc(0x40), 0U);
    ASSERT_NE(alloc(0x40), 0U);
    // 0x1080 + 0x80 equals the end, 0x1100, and merely reaching the end makes the request fail.
    EXPECT_EQ(alloc(0x80), 0U);
    EXPECT_EQ(alloc(4), 0U);
    boot_arena_release(nullptr);
    EXPECT_EQ(alloc(4), 0U);
    boot_arena_release(nullptr);
    // Two blocks were live, so only the second release empties the arena and restarts it at
    // 0x1000.
    EXPECT_EQ(alloc(0xff), 0x1000U);
}

TEST_F(Arena, EndOfZeroIsNoBound) {
    end = 0;
    EXPECT_EQ(alloc(0x10000000), 0x1000U);
    EXPECT_EQ(alloc(4), 0x10001000U);
}

} // namespace
