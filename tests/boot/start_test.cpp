// Whole boots on the simulated machine, which fails any that a real one would not survive.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "tests/boot/families.h"
#include "tests/machine/board.h"
#include "tests/support/devicetree.h"

namespace {

using testing::ContainsRegex;
using testing::ThrowsMessage;

constexpr uint32_t run_address = Board::run_address;
constexpr uint32_t no_devicetree = 0;

// A memory start above the first 2 MiB of RAM, so that an image can lie below the kernel.
constexpr uint32_t raised_run_address = run_address + 4 * MiB;

// The kernel runs 0x8000 above the memory start, so the region begins that far below the wanted
// run address. Call this before boot(), and do not set r2 afterwards, or the tree is not found.
void pass_raised_memory_start(Board& board) {
    board.write(Board::spare_memory,
                make_devicetree({memory_node({raised_run_address - 0x8000, 32 * MiB})}));
    board.set_reg(2, Board::spare_memory);
}

// The start code's calls of boot_cache_clean_flush, in their order.
enum class Clean {
    // The values index the list of calls that boot_without collects, so they must keep the order
    // in which the start code makes the calls.
    moved_copy,
    kernel,
    own_memory
};

// Boots with a move, and with instructions that do nothing in place of these calls.
void boot_without(const std::vector<Clean>& cleans, const Processor& processor) {
    // Loading at the run address forces a move. Without one, the call for the moved copy would
    // have nothing to do.
    Board board(small_image(), processor, run_address);
    std::vector<uint32_t> calls;
    // Stops at the literals, so that a data word cannot be mistaken for a call.
    for (uint32_t at = board["boot_start"]; at < board["boot_start_literals"]; at += 4) {
        // An ARM bl holds the distance in words from its own address plus 8. A call at 0x100 to
        // 0x200 gives (0x200 - 0x100 - 8) / 4 = 0x3e, hence 0xeb00003e. A backward distance would
        // spill into the opcode bits, so the routine must lie after the start code.
        if (board.read_word(at) == (0xeb000000 | (board["boot_cache_clean_flush"] - at - 8) / 4))
            calls.push_back(at);
    }
    // 0xe1a00000 is mov r0, r0. If fewer calls were found than expected, at() throws
    // std::out_of_range, which is not the runtime_error that the tests below accept.
    for (const Clean clean : cleans)
        board.write(calls.at(static_cast<size_t>(clean)), le32(0xe1a00000));
    board.set_reg(2, no_devicetree);
    board.boot();
}

TEST(Start, EveryFamilyHandsOverAKernelThatIsInMemory) {
    // Puts boot_fixup_and_decompress on the last word boundary not above the kernel's end. A
    // kernel of 4099 bytes gives 4096, which overlaps by 3 bytes. A size divisible by 4 would give
    // no overlap and so no move.
    const uint32_t just_overlapping = raised_run_address + small_image().kernel.size() / 4 * 4 -
                                      small_image()["boot_fixup_and_decompress"];
    for (const Family& family : processor_families()) {
        // No move; a move with the caches on; one with their set-up deferred; the shortest one.
        for (const uint32_t load_address : {raised_run_address + MiB, raised_run_address,
                                            raised_run_address - 0x4000, just_overlapping}) {
            Board board(small_image(), family.processor, load_address);
            pass_raised_memory_start(board);
            EXPECT_NO_THROW(board.boot(raised_run_address))
                << "MIDR " << hex(family.processor.midr) << ", loaded at " << hex(load_address);
        }
    }
}

TEST(Start, ModelNoticesAMissingCleanOnEveryWriteBackCache) {
    const auto fails_with = [](const char* text) {
        return ThrowsMessage<std::runtime_error>(ContainsRegex(text));
    };
    for (const Family& family : processor_families()) {
        // A write-through cache holds nothing that memory lacks, so leaving out a clean there
        // would not make a boot fail.
        if (family.flush.empty() || !family.processor.cache.write_back)
            continue;
        for (const std::vector<Clean>& cleans :
             {std::vector{Clean::moved_copy}, {Clean::kernel, Clean::own_memory}})
            EXPECT_THAT([&] { boot_without(cleans, family.processor); }, fails_with("dirty|stale"))
                << hex(family.processor.midr);
    }
    // Only ARMv7 cleans by address. Elsewhere either of the last two does the work of both.
    EXPECT_THAT([] { boot_without({Clean::kernel}, armv7_processor); }, fails_with("dirty"));
    // The longer text pins the failure to the memory that the boot path itself wrote, not to the
    // kernel.
    EXPECT_THAT([] { boot_without({Clean::own_memory}, armv7_processor); },
                fails_with("the boot path wrote is dirty"));
}

TEST(Start, RegistersSurviveEveryEntryMode) {
    for (const Mode mode : {Mode::user, Mode::fiq, Mode::irq, Mode::supervisor, Mode::abort,
                            Mode::undefined, Mode::system, Mode::hyp}) {
        SCOPED_TRACE("mode " + hex(static_cast<uint32_t>(mode)));
        const bool from_hyp = mode == Mode::hyp;
        Board board(small_image(), armv7_processor, run_address);
        board.prepare(mode);
        board.set_reg(1, 0x1234);
        // This is no aligned address, so no devicetree is read from it and the kernel runs at the
        // default address. The register must still keep its value.
        board.set_reg(2, Board::spare_memory + 2);
        uint32_t working_cpsr = 0;
        // Samples the mode in the middle of the boot, because by the end the start code may have
        // gone back to HYP.
        board.watch(board["boot_cache_on"], [&] { working_cpsr = board.cpsr(); });

        board.boot();
        EXPECT_EQ(working_cpsr & 0x1ff, from_hyp ? 0x1d3U : 0x0d3U);
        EXPECT_EQ(board.cpsr() & 0x1ff, from_hyp ? 0x1daU : 0x0d3U);
        EXPECT_EQ(board.reg(1), 0x1234U);
        EXPECT_EQ(board.reg(2), Board::spare_memory + 2);
    }
}

TEST(Start, MovesAndDefersExactlyWhereItMust) {
    const Image image = build_image(sample_bytes(40 * KiB));
    const uint32_t run = raised_run_address;
    const uint32_t kernel_end = run + image.kernel.size();
    // The highest load address below the kernel that needs no move: boot_stack_top then lies
    // exactly 0x14000 below the run address. With boot_stack_top at 0x3000, say, that is run -
    // 0x17000.
    const uint32_t below_without_move = run - 0x14000 - image["boot_stack_top"];
    // The lowest load address above the kernel's start that needs no move. The code before
    // boot_fixup_and_decompress may be overwritten, but that label must not lie below the kernel's
    // end.
    const uint32_t above_without_move = kernel_end - image["boot_fixup_and_decompress"];
    const uint32_t below_without_deferral = run - 0x104000 + 8 - image["boot_zero_init_area_end"];
    // The decision reads pc in the fourth instruction before the restart point.
    const uint32_t above_without_deferral = run - (image["boot_move_if_overlapping"] - 16 + 8);

    struct Row {
        uint32_t load_address;
        bool moves, defers;
    };
    // The rows go up through the load addresses. Each of the four limits appears together with a
    // neighbour 4 bytes away on its other side, so a comparison that is off by one word, or strict
    // where it should not be, changes a result.
    for (const auto [load_address, moves, defers] : {Row{below_without_deferral, false, false},
                                                     {below_without_deferral + 4, false, true},
                                                     {below_without_move, false, true},
                                                     {below_without_move + 4, true, true},
                                                     {above_without_deferral - 4, true, true},
                                                     {above_without_deferral, true, false},
                                                     {run, true, false},
                                                     {above_without_move - 4, true, false},
                                                     {above_without_move, false, false}}) {
        Board board(image, armv7_processor, load_address);
        pass_raised_memory_start(board);
        // The copy starts at the kernel's end plus 0x900, rounded down to 256 bytes, and the code
        // is taken from a 32-byte boundary. A kernel end of 0xa123 gives 0xaa00, and a label at
        // 0x8234 gives 0x8220, so the distance is 0x27e0.
        const uint32_t distance =
            moves ? ((kernel_end + 0x900) & ~255U) - (board["boot_move_if_overlapping"] & ~31U) : 0;
        std::string steps;
        board.watch(board["boot_fixup_and_decompress"] + distance, [&] { steps += "fix-up "; });
        // Without deferral the caches come on in the original place, before any move. With it they
        // come on after the move, in the copy, so the watch must shift by the same distance.
        board.watch(board["boot_cache_on"] + (defers ? distance : 0), [&] { steps += "caches "; });

        board.boot(run);
        // Comparing the whole string checks the order and also that each step runs exactly once at
        // the expected address.
        EXPECT_EQ(steps, defers ? "fix-up caches " : "caches fix-up ") << hex(load_address);
    }
}

TEST(Start, HypVectorsFollowAMoveThatOverwritesTheOldOnes) {
    const Image image = build_image(sample_bytes(8 * KiB));
    Board board(image, armv7_processor, run_address);
    board.prepare(Mode::hyp);
    board.set_reg(2, no_devicetree);
    // The eight vectors of 4 bytes each, as they stand before the boot.
    const Bytes old_vectors = board.read(board["boot_hyp_stub_vectors"], 32);
    board.boot();
    EXPECT_EQ(board.mode(), Mode::hyp);
    // Confirms that the old place really was overwritten. Otherwise the return to HYP would not
    // prove that the vectors had followed the move.
    EXPECT_NE(board.read(board["boot_hyp_stub_vectors"], 32), old_vectors);
}

TEST(Start, WritesOnlyItsOwnMemoryAndReadsBootGotOnlyAfterTheFixUp) {
    Board board(small_image());
    pass_raised_memory_start(board);
    const uint32_t own_end = board.load_address + board.image.file.size() + 0x11418;
    const uint32_t kernel_end = raised_run_address + board.image.kernel.size();
    const uint32_t got = board["boot_got"];
    const uint32_t stack = board["boot_stack"];
    bool fixed_up = false;
    std::set<uint32_t> slots_used;
    board.watch(board["boot_fixup_and_decompress"], [&] { fixed_up = true; });
    // Forgets the slots used so far, so that only accesses made from the driver's start onwards
    // are counted.
    board.watch(board["boot_decompress_payload"], [&] { slots_used.clear(); });
    board.access_watcher = [&](uint32_t address, uint32_t, bool is_store) {
        if (!fixed_up && address >= got && address < stack)
            throw std::runtime_error("a variable is used before the fix-up");
        // Stores may fall in two ranges only: from boot_got to the end of the image's working
        // memory, and from 16 KiB below the kernel to the kernel's end.
        if (is_store && (address < got || address >= own_end) &&
            (address < raised_run_address - 16 * KiB || address >= kernel_end))
            throw std::runtime_error("a store to " + hex(address));
        // The subtraction is unsigned, so an address below got wraps to a huge number and fails
        // the test as well. Forty bytes are ten words, which the count of 10 below expects to be
        // used without exception.
        if (address - got < 40)
            slots_used.insert(address);
    };
    board.boot(raised_run_address);
    EXPECT_EQ(slots_used.size(), 10U);
}

TEST(Start, ClearsAllItsVariablesBeforeTheDriverRuns) {
    Board board(small_image());
    const uint32_t start = board["boot_zero_init_area"];
    const uint32_t size = board["boot_zero_init_area_end"] - start;
    // Fills the variables with a value other than zero, since memory that happened to be zero
    // would hide a missing clear.
    board.write(start, Bytes(size, '\xff'));
    board.set_reg(2, no_devicetree);
    Bytes variables;
    // Takes the copy at the driver's first instruction, before it can change a variable. If the
    // driver is never reached the copy stays empty and the count below fails.
    board.watch(board["boot_decompress_payload"], [&] { variables = board.read(start, size); });
    board.boot();
    EXPECT_EQ(std::ranges::count(variables, '\0'), size);
}

TEST(Start, BootsAtItsLinkAddress) {
    // At load address 0 the addresses in the image already equal their linked values, so the
    // fix-up must also work with a distance of 0.
    Board board(small_image(), armv7_processor, 0);
    board.set_reg(2, no_devicetree);
    board.boot(0x8000);
}

} // namespace
