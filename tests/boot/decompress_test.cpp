// What reaches boot_put_string, for good payloads and bad ones.
#include <gtest/gtest.h>

#include "tests/machine/board.h"

namespace {

using Texts = std::vector<std::string>;

const std::string uncompressing = "Uncompressing Kelvo...";

// Reads r0, the string's address, on entry to boot_put_string, before the routine can change it.
// The watcher keeps references to both arguments, so they have to outlive the run.
void record_texts(Board& board, Texts& texts) {
    board.watch(board["boot_put_string"],
                [&] { texts.push_back(board.read_string(board.reg(0))); });
}

// Runs from the entry until the code spins, then compares everything printed. The caller passes
// only the texts that come before the error report; the blank lines, the message and the halt line
// are added here.
void expect_halt(Board& board, uint32_t entry, Texts expected, const std::string& message) {
    Texts texts;
    record_texts(board, texts);
    // If a bad payload were accepted, the kernel's entry would be reached; stopping there gives a
    // different stop reason and fails the test.
    board.watch(Board::run_address, [&] { board.stop(); });
    ASSERT_EQ(board.run(entry), Machine::Stop::spinning);
    expected.insert(expected.end(), {"\n\n", message, "\n\n -- System halted"});
    EXPECT_EQ(texts, expected);
    // The halt loop must leave the message's address in r0.
    EXPECT_EQ(board.read_string(board.reg(0)), message);
}

// A payload made with other settings than the build's.
Bytes pack_with(const Bytes& kernel, const Command& settings) {
    const TempDir dir;
    output_of(Command{"xz", write_file(dir / "kernel", kernel)} + settings);
    // The payload format is the xz stream followed by the unpacked size as a little-endian word,
    // which xz itself does not write.
    return read_file(dir / "kernel.xz") + le32(kernel.size());
}

Bytes flipped(Bytes bytes, size_t offset) {
    // Inverts a single bit, so the byte is certain to differ whatever it was.
    bytes.at(offset) ^= 0x10;
    return bytes;
}

TEST(Decompress, SupportedStreamsBootWithTwoMessages) {
    const Bytes kernel = sample_bytes(5001);
    // Packed data that is packed again hardly shrinks, which makes xz store it in uncompressed
    // chunks.
    const Bytes incompressible = pack_payload(sample_bytes(16 * KiB));
    const std::tuple<const char*, Bytes, Bytes> rows[] = {
        {"the build's", kernel, pack_payload(kernel)},
        {"one byte", "k", pack_payload("k")},
        {"stored chunks", incompressible, pack_payload(incompressible)},
        {"no filter, no check", kernel, pack_with(kernel, {"--check=none"})},
        {"blocks at odd addresses", kernel,
         pack_with(kernel, {"--check=crc32", "--block-size=1001", "--lzma2=lc=1,lp=2,pb=0"})},
    };
    for (const auto& [what, bytes, payload] : rows) {
        SCOPED_TRACE(what);
        Image image = link_image(payload);
        image.kernel = bytes;
        Board board(image);
        Texts texts;
        record_texts(board, texts);
        board.boot();
        EXPECT_EQ(texts, (Texts{uncompressing, " done, booting the kernel.\n"}));
        // Each allocation of the decompressor has to be matched by a release, on success as well.
        EXPECT_EQ(board.read_word(board["boot_arena_live_count"]), 0U);
        EXPECT_EQ(board.read_word(board["boot_output_start"]), Board::run_address);
        EXPECT_EQ(board.read_word(board["boot_machine_type"]), board.reg(1));
    }
}

TEST(Decompress, BadPayloadsHaltWithTheirMessage) {
    const char* not_xz = "Input is not in the XZ format (wrong magic bytes)";
    const char* unsupported =
        "Input was encoded with settings that are not supported by this XZ decoder";
    const char* corrupt = "XZ-compressed data is corrupt";
    const Bytes kernel = sample_bytes(3000);
    const Bytes good = pack_payload(kernel);
    // The index of a single block takes 12 bytes: one for the indicator, one for the count, two
    // for each of the two sizes, two of padding and four of CRC-32. Sizes from 128 to 16383 need
    // two bytes, so a much smaller or larger kernel would shift this offset. It points at the
    // first byte of the block's check.
    const size_t check_offset = good.size() - 4 - 12 - 12 - 4; // size word, footer, index, check
    const std::tuple<const char*, Bytes, const char*> rows[] = {
        {"wrong magic", flipped(good, 1), not_xz},
        {"CRC-64", pack_with(kernel, {"--check=crc64"}), unsupported},
        {"SHA-256", pack_with(kernel, {"--check=sha256"}), unsupported},
        {"x86 filter", pack_with(kernel, {"--check=crc32", "--x86", "--lzma2"}), unsupported},
        {"damaged data", flipped(good, good.size() / 2), corrupt},
        {"wrong CRC-32", flipped(good, check_offset), corrupt},
        {"cut short", good.substr(0, good.size() / 2) + le32(kernel.size()), corrupt},
    };
    for (const auto& [what, payload, message] : rows) {
        SCOPED_TRACE(what);
        const Image image = link_image(payload);
        Board board(image);
        expect_halt(board, board.load_address, {uncompressing}, message);
    }
}

TEST(Decompress, TooSmallAnArenaHalts) {
    Board board(small_image());
    // On entry r1 holds the arena's start and r2 its end, so this leaves 8 KiB.
    board.watch(board["boot_decompress_payload"],
                [&] { board.set_reg(2, board.reg(1) + 8 * KiB); });
    expect_halt(board, board.load_address, {uncompressing}, "XZ decompressor ran out of memory");
}

TEST(Halt, ReportsWorkBeforeTheFixUp) {
    const std::pair<const char*, const char*> rows[] = {
        {"__aeabi_idiv0", "Attempting division by 0!"},
        {"boot_stack_guard_failure", "stack-protector: Kernel stack is corrupted\n"},
        {"boot_overflow_failure", "detected buffer overflow"},
    };
    // Entering the routine directly skips the start-up code, so the message has to be found
    // without any address having been fixed up.
    for (const auto& [routine, message] : rows) {
        Board board(small_image());
        expect_halt(board, board[routine], {}, message);
    }
}

} // namespace
