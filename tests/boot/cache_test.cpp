// The processor table and the routines behind it, one call at a time.
#include <gtest/gtest.h>

#include <set>

#include "tests/boot/families.h"
#include "tests/machine/board.h"

namespace {

// Travels in bit 0 of r4, beside the run address. With it set, the flush routines below must not
// clean the data cache; only the v6 and v7 ones still invalidate the instruction side and issue
// barriers.
constexpr uint32_t deferred = 1;
// The table has 4096 entries of four bytes, one for each MiB of address space, so it fills exactly
// the 16 KiB below the run address.
constexpr uint32_t page_table = Board::run_address - 16 * KiB;

using RegisterSet = std::set<int>;

// Calls a routine with the registers that the dispatcher leaves it, and checks its contract.
void call_routine(Board& board, const std::string& name, const RegisterSet& may_change,
                  uint32_t flag = 0) {
    // Both registers are set before the snapshot, so a routine that changes r4, or r9 without
    // permission, is caught too.
    board.set_reg(4, Board::run_address | flag);
    board.set_reg(9, board.cp15.registers["MIDR"]);
    const Machine::Registers before = board.registers();
    board.call(board["boot_" + name]);
    // The loop ends at sp: lr and pc change in any call and are not part of the contract.
    for (int number = 0; number <= Machine::sp; ++number)
        EXPECT_TRUE(may_change.contains(number) || board.reg(number) == before[number])
            << name << " changes r" << number;
}

std::string clean_by_index_trace() {
    std::string trace;
    // Eight segments of 64 indices give 512 operations, both counted downwards. The index sits in
    // bits 31 to 26 and the segment in bits 7 to 5, so the first operand is 63 << 26 | 7 << 5 =
    // 0xfc0000e0. The trace is compared as text, so the order matters as much as the set of lines.
    for (int segment = 7; segment >= 0; --segment) {
        for (int index = 63; index >= 0; --index)
            trace += "DCCISW=" + hex(static_cast<uint32_t>(index) << 26 | segment << 5) + " ";
    }
    return trace;
}

TEST(ProcessorTable, EachRowRunsItsOwnRoutinesAndKeepsTheCallersRegisters) {
    const Image& image = small_image();
    const std::vector<Family> families = processor_families();
    // A row is 20 bytes: 8 bytes, then three slots of 4 bytes for on, off and flush. Adding a row
    // means changing the 19 here and in the loop, and adding a family at the same position.
    ASSERT_EQ(image["boot_processor_table_end"] - image["boot_processor_table"], 19U * 20);
    for (uint32_t row = 0; row < 19; ++row) {
        const Family& family = families.at(row);
        SCOPED_TRACE("MIDR " + hex(family.processor.midr));
        const std::tuple<const char*, std::string, RegisterSet> entries[] = {
            {"cache_on", family.on, {0, 1, 2, 3, 6, 9, 10, 11, 12}},
            {"cache_off", family.off, {0, 1, 2, 3, 9, 12}},
            {"cache_clean_flush", family.flush, {0, 1, 2, 3, 9, 10, 11, 12}},
        };
        // The slots of row 2, for example, are at offsets 48, 52 and 56; the loop below steps
        // through them in the order of the entries.
        uint32_t slot_offset = 20 * row + 8;
        for (const auto& [entry, routine, may_change] : entries) {
            Board board(image, family.processor);
            board.cp15.registers["SCTLR"] = control_cp15_barriers;
            board.set_reg(0, Board::run_address);
            board.set_reg(1, Board::run_address + 1);
            board.set_reg(Machine::sp, 0); // there is no stack
            std::string path;
            // The slot has to be executed before the routine, which proves that the lookup chose
            // this row and not another one that leads to the same routine. An empty routine has no
            // symbol to watch, so its path ends after the slot.
            board.watch(board["boot_processor_table"] + slot_offset, [&] { path += "slot "; });
            if (!routine.empty())
                board.watch(board["boot_" + routine], [&, name = routine] { path += name; });

            call_routine(board, entry, may_change);
            EXPECT_EQ(path, "slot " + routine) << entry;
            // A row without a routine may do no more than identify the processor, and a row with
            // one must reach CP15 beyond that read.
            EXPECT_EQ(board.cp15.trace == "MIDR?", routine.empty()) << entry;
            slot_offset += 4;
        }
    }
}

TEST(CacheRoutines, EarlierFamiliesRunTheirOperationsInOrder) {
    struct Row {
        const char* routine;
        uint32_t sctlr;
        uint32_t flag;
        RegisterSet may_change;
        std::string trace;
    };
    const RegisterSet mmu_on = {0, 1, 2, 3, 6, 9, 10, 12};
    // All ones in DACR make every domain a manager, so accesses through the table are not checked
    // against its permission bits.
    const std::string translation = "TTBR0=" + hex(page_table) + " DACR=0xffffffff ";
    // A protection unit has its cacheable bits at TTBR0 and TTBR1, its bufferable bits at DACR,
    // and its permissions at DFSR and IFSR.
    const Row rows[] = {
        {"v4_mpu_cache_on",
         0x42,
         0,
         {0},
         "DREGION7=0x3f IREGION7=0x3f TTBR0=0x80 TTBR1=0x80 DACR=0x80 IFSR=0xc000 DFSR=0xc000 "
         "CP15DSB INV_I INV_D SCTLR? SCTLR=0x106f INV_I INV_D"},
        {"v3_mpu_cache_on",
         0x70,
         0,
         {0},
         "DREGION7=0x3f TTBR0=0x80 DACR=0x80 DFSR=0xc000 INV_V3 SCTLR? SCTLR=0x0 INV_V3"},
        {"v4_mmu_cache_on", 0x42, 0, mmu_on,
         "CP15DSB TLBIALL SCTLR? " + translation + "SCTLR=0x507f SCTLR? TLBIALL"},
        {"v6_mmu_cache_on", 0x42, 0, mmu_on,
         "SCTLR? SCTLR=0x400040 CP15DSB TLBIALL SCTLR? " + translation +
             "SCTLR=0x40507d SCTLR? TLBIALL"},
        {"impl66_cache_on", 0x42, 0, mmu_on,
         "INV_BOTH CP15DSB TLBIALL SCTLR? " + translation + "SCTLR=0x104f SCTLR? TLBIALL"},

        {"v4_mpu_cache_off", 0x107f, 0, {0}, "SCTLR? SCTLR=0x1072 CP15DSB INV_D INV_I"},
        {"v3_mpu_cache_off", 0x107f, 0, {0}, "SCTLR? SCTLR=0x1072 INV_V3"},
        {"v4_mmu_cache_off", 0x107f, 0, {0}, "SCTLR? SCTLR=0x1072 INV_BOTH TLBIALL"},

        {"v4_mpu_cache_flush", 0, 0, {1, 2, 3}, clean_by_index_trace() + "INV_I CP15DSB"},
        {"impl66_cache_flush", 0, 0, {1}, "CLEAN_D INV_I CP15DSB"},
        {"v6_cache_flush", 0, 0, {1}, "CLEAN_D INV_I CLEAN_UNIFIED CP15DSB"},
        {"v5tej_cache_flush", 0, 0, {}, "TEST_CLEAN? INV_I CP15DSB"},
        {"v4_mmu_cache_flush", 0, 0, {1, 2, 3, 11}, "CTR? INV_I INV_D CP15DSB"},
        {"v3_mpu_cache_flush", 0, 0, {1}, "INV_V3"},

        {"v4_mpu_cache_flush", 0, deferred, {}, ""},
        {"impl66_cache_flush", 0, deferred, {}, ""},
        {"v6_cache_flush", 0, deferred, {1}, "INV_I CP15DSB"},
        {"v5tej_cache_flush", 0, deferred, {}, ""},
        {"v4_mmu_cache_flush", 0, deferred, {}, ""},
        {"v3_mpu_cache_flush", 0, deferred, {}, ""},
    };
    // The expected SCTLR values follow from the starting ones. For v4_mmu_cache_on, 0x42 | 0x503d
    // = 0x507f. The v6 routine first clears bit 1 and sets bit 22, giving 0x400040, and then
    // 0x40507d. Turning off clears bits 0, 2 and 3, so 0x107f becomes 0x1072.
    for (const Row& row : rows) {
        // The routines are called by name and not through the table, so one processor serves for
        // all the rows, whatever family a routine belongs to.
        Board board(small_image(), older_processor(0x41129200));
        board.cp15.registers["SCTLR"] = row.sctlr;
        call_routine(board, row.routine, row.may_change, row.flag);
        EXPECT_EQ(board.cp15.trace, row.trace) << row.routine << ", flag " << row.flag;
    }
}

TEST(CacheRoutines, CleaningByReadingCoversTwiceTheCache) {
    struct Row {
        uint32_t ctr, size, stride;
    };
    constexpr uint32_t midr = 0x41129200;
    // A CTR equal to the MIDR means that there is no cache type register, and the routine falls
    // back to 64 KiB in steps of 32. Otherwise bits 18 and up give the size, 512 << 5 = 16 KiB,
    // which is read twice over as 32 KiB; bit 14 adds half, 24 KiB and so 48 KiB. Bits 13 and 12
    // give the line, 8 << 2 = 32 bytes.
    for (const auto [ctr, size, stride] : {Row{midr, 64 * KiB, 32},
                                           {5 << 18 | 2 << 12, 32 * KiB, 32},
                                           {5 << 18 | 1 << 14 | 2 << 12, 48 * KiB, 32},
                                           {3 << 18 | 1 << 12, 8 * KiB, 16}}) {
        Board board(small_image(), older_processor(midr));
        board.cp15.registers["CTR"] = ctr;
        std::vector<uint32_t> loads;
        // Stores are recorded as well, so a routine that wrote to memory would fail the count
        // below.
        board.access_watcher = [&](uint32_t address, uint32_t, bool) { loads.push_back(address); };
        call_routine(board, "v4_mmu_cache_flush", {1, 2, 3, 11});

        // 32 KiB in steps of 32 takes 1024 loads, the last one 32736 bytes after the first.
        // Stopping here on a mismatch also keeps front and back away from an empty vector.
        ASSERT_EQ(loads.size(), size / stride) << hex(ctr);
        EXPECT_EQ(loads.back() - loads.front(), size - stride) << hex(ctr);
        EXPECT_EQ(loads.front() % 64, 0U);
        // The loads begin next to the routine's own code.
        EXPECT_NEAR(loads.front(), board["boot_v4_mmu_cache_flush"], 128);
    }
}

TEST(CacheRoutines, Armv7TurnsOnAndOff) {
    struct Row {
        const char* routine;
        uint32_t sctlr, id_mmfr0;
        std::string trace;
    };
    // The first row lacks SCTLR bit 5, so the routine has to set it before its first CP15 barrier;
    // the second has it already. The low four bits of ID_MMFR0 tell whether there is an MMU: with
    // 5 the table is installed and SCTLR ends with bit 0 set, 0x40583d, while with 0 both steps
    // are left out and it ends as 0x40503c.
    const Row rows[] = {
        {"v7_mmu_cache_on", 0x10000802, 0x10201105,
         "SCTLR? SCTLR=0x10000822 CTR? isb ID_MMFR0? CP15DSB TLBIALL SCTLR? TTBCR? TTBR0=" +
             hex(page_table) +
             " DACR=0xfffffffd TTBCR=0x7fffffe8 CP15ISB SCTLR=0x40583d SCTLR? CP15ISB"},
        {"v7_mmu_cache_on", 0x20, 0x00210030,
         "SCTLR? ID_MMFR0? CP15DSB SCTLR? CP15ISB SCTLR=0x40503c SCTLR? CP15ISB"},
        {"v7_mmu_cache_off", 0x40583d, 0x10201105,
         "SCTLR? SCTLR=0x405838 TLBIALL BPIALL CP15DSB CP15ISB"},
    };
    for (const Row& row : rows) {
        Board board(small_image());
        board.cp15.registers["SCTLR"] = row.sctlr;
        board.cp15.registers["ID_MMFR0"] = row.id_mmfr0;
        // Starting from all ones exposes the bits that the routine clears: 31, 4, 2, 1 and 0,
        // which leaves 0x7fffffe8.
        board.cp15.registers["TTBCR"] = 0xffffffff;
        const bool is_on = std::string(row.routine).ends_with("on");
        call_routine(board, row.routine,
                     is_on ? RegisterSet{0, 1, 2, 3, 6, 9, 10, 11, 12} : RegisterSet{0});
        EXPECT_EQ(board.cp15.trace, row.trace);
        // The first entry is never zero in a finished table, so it shows whether the table was
        // built; that must happen exactly when TTBR0 is set.
        EXPECT_EQ(board.read_word(page_table) != 0, row.trace.find("TTBR0") != std::string::npos);
    }
}

TEST(CacheRoutines, Armv7CleansExactlyTheLinesOfTheRange) {
    struct Row {
        uint32_t start, end;
        std::string cleaning;
        uint32_t ctr = 4 << 16, id_mmfr1 = 0, flag = 0;
    };
    const std::string by_address = "ID_MMFR1? CTR? DCCIMVAC=";
    // The start is rounded down to a line and the end is exclusive, so 0x103f to 0x1041 touches
    // the 64-byte lines at 0x1000 and 0x1040. An end of 0 stands for the top of the address space,
    // and the range across 0x80000000 would go wrong with signed comparisons. A nonzero field at
    // bit 16 of ID_MMFR1 replaces the loop by a single CLEAN_D.
    const Row rows[] = {
        {0x1000, 0x1040, by_address + "0x1000 "},
        {0x103f, 0x1041, by_address + "0x1000 DCCIMVAC=0x1040 "},
        {0x1000, 0x1040, by_address + "0x1000 DCCIMVAC=0x1020 ", 3 << 16},
        {0x7fffffc0, 0x80000001, by_address + "0x7fffffc0 DCCIMVAC=0x80000000 "},
        {0xffffff80, 0, by_address + "0xffffff80 DCCIMVAC=0xffffffc0 "},
        {0x1000, 0x1040, "ID_MMFR1? CLEAN_D ", 4 << 16, 3 << 16},
        {0x1000, 0x1040, "", 4 << 16, 0, deferred},
    };
    for (const Row& row : rows) {
        Board board(small_image());
        // Bit 31 marks the ARMv7 layout of CTR, where bits 19 to 16 hold the line size as a power
        // of two in words: 4 << 4 = 64 bytes, or 4 << 3 = 32.
        board.cp15.registers["CTR"] = 0x80000000 | row.ctr;
        board.cp15.registers["ID_MMFR1"] = row.id_mmfr1;
        board.set_reg(0, row.start);
        // Called directly, the routine expects the end of the range in r11.
        board.set_reg(11, row.end);
        call_routine(board, "v7_cache_flush", {0, 1, 2, 10, 11}, row.flag);
        EXPECT_EQ(board.cp15.trace,
                  "SCTLR? SCTLR=0x20 CTR? isb " + row.cleaning + "CP15DSB INV_I CP15DSB CP15ISB");
    }
}

TEST(PageTable, CachesTheRamWindowAndTheRunningCodeOnly) {
    struct Row {
        uint32_t memory_start, load_address, attributes;
    };
    // The rows cover a window that does not start at a multiple of 256 MiB, and a RAM window and
    // an image that both run past 4 GiB and must be cut off there instead of wrapping to address
    // 0.
    for (const Row& row : {Row{0x80000000, 0x82000000, 0x0e},
                           {0x80200000, 0x20000000, 0x1e},
                           {0xf8000000, 0x82000000, 0x0e},
                           {0x80000000, 0xfff00000, 0x0e}}) {
        Board board(small_image(), armv7_processor, row.load_address);
        if (row.memory_start > Board::ram_start + Board::ram_size)
            board.map(row.memory_start, MiB);
        const uint32_t table = row.memory_start + 0x4000;
        board.set_reg(4, row.memory_start + 0x8000);
        board.set_reg(6, row.attributes);
        board.call(board["boot_build_page_table"]);

        EXPECT_EQ(board.reg(3), table);
        EXPECT_EQ(board.read_word(table + 16 * KiB), 0U) << "written past the table";
        // The counter needs 64 bits: a 32-bit one would wrap from 0xfff00000 to 0 and never end.
        // The subtractions below rely on it too, since a base below the start becomes huge and
        // fails the comparison.
        for (uint64_t base = 0; base <= UINT32_MAX; base += MiB) {
            const bool cached =
                base - row.memory_start < 256 * MiB || base - row.load_address < 2 * MiB;
            // Base 0x80000000 is entry 2048, at offset 0x2000, and with attributes 0x0e it holds
            // 0x80000c0e. Outside both windows 0xc12 leaves bits 2 and 3, bufferable and
            // cacheable, clear.
            ASSERT_EQ(hex(board.read_word(table + 4 * (base / MiB))),
                      hex(base | (cached ? 0xc00 | row.attributes : 0xc12)))
                << "memory start " << hex(row.memory_start) << ", image " << hex(row.load_address);
        }
    }
}

} // namespace
