// The file as loaders and firmware read it, and the rules that the link enforces.
#include <gmock/gmock.h>

#include "kelvo/image_header.h"
#include "tests/support/image.h"

namespace {

using testing::HasSubstr;

// Works for any alignment but zero, not just powers of two. A multiple stays as it is: with
// 0x1000, 0x2000 stays and 0x2001 becomes 0x3000.
uint32_t round_up(uint32_t value, uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

template <typename Record>
Record record_at(const Bytes& file, uint32_t offset) {
    Record record = {};
    // Copying avoids any demand on the alignment of the file's bytes. An offset beyond the file
    // throws, and a record cut short by its end keeps zeros in the rest.
    file.copy(reinterpret_cast<char*>(&record), sizeof(record), offset);
    return record;
}

TEST(Layout, BootHeaderAndSizeTableDescribeTheFile) {
    const Image& image = small_image();
    const auto header = record_at<boot_image_header>(image.file, 0);
    EXPECT_THAT(header.instructions,
                testing::ElementsAre(0xe2255a4d, 0xe2255a4d, 0xe1a00000, 0xe1a00000, 0xe1a00000,
                                     0xe1a00000, 0xe1a00000, 0xe1a00000, 0xea0003f6));
    EXPECT_EQ(header.magic, 0x016f2818U);
    EXPECT_EQ(header.image_start, 0U);
    EXPECT_EQ(header.image_end, image.file.size());
    // An octal escape ends at the first character that is not an octal digit, so the letters stay
    // letters. After \x4 they would be read as hexadecimal digits.
    EXPECT_EQ(image.file.substr(0x30, 8), "\1\2\3\4EEEE");
    EXPECT_EQ(header.pe_header_offset, 0x40U);

    // The table is found through the header's offset, as a loader would find it, so this checks
    // the offset too.
    const auto table = record_at<boot_image_table>(image.file, header.table_offset);
    EXPECT_EQ(table.word_count, 6U);
    EXPECT_EQ(le32(table.tag), "KXSZ");
    // The table does not hold the size itself but the offset of a word that does: the length of
    // the unpacked kernel.
    EXPECT_EQ(word_at(image.file, table.size_word_offset), image.kernel.size());
    EXPECT_EQ(table.kernel_bss_size, sample_bss_size);
    EXPECT_EQ(table.text_offset, 0x8000U);
    EXPECT_EQ(table.work_memory_size, 0x10000U);
    EXPECT_EQ(table.end_mark, 0U);
}

TEST(Layout, PeHeaderDeclaresTheWorkMemory) {
    const Image& image = small_image();
    // The data section starts on the first page boundary at or after the payload's end, and the
    // code fills everything from 0x1000 up to there.
    const uint32_t data = round_up(image["boot_payload_end"], 4 * KiB);
    const uint32_t code_size = data - 0x1000;
    const uint32_t image_size = round_up(image.file.size() + 0x11418, 512);
    // Larger than the section's part of the file, image.file.size() - data, because the image
    // takes more room in memory than it has bytes in the file.
    const uint32_t data_size = image_size - data;
    // Only words that are not zero are listed. The loop below expects zero at every other offset,
    // so a new header field must be added here.
    const std::map<uint32_t, uint32_t> nonzero_words = {
        {0x40, 0x00004550},
        {0x44, 0x000201c2},
        {0x54, 0x03060090},
        {0x58, 0x1402010b},
        {0x5c, code_size},
        {0x60, data_size},
        {0x68, image["stub_firmware_entry"]},
        {0x6c, 0x1000},
        {0x70, data},
        {0x78, 0x1000},
        {0x7c, 0x200},
        {0x84, 1},
        {0x90, image_size},
        {0x94, 0x1000},
        {0x9c, 10},
        {0xb4, 6},
        {0xe8, 0x7865742e},
        {0xec, 't'},
        {0xf0, code_size},
        {0xf4, 0x1000},
        {0xf8, code_size},
        {0xfc, 0x1000},
        {0x10c, 0x60000020},
        {0x110, 0x7461642e},
        {0x114, 'a'},
        {0x118, data_size},
        {0x11c, data},
        {0x120, image.file.size() - data},
        {0x124, data},
        {0x134, 0xc0000040},
        {0x138, 0xe320f000},
        {0x13c, 0xe320f000},
    };
    // Covers the rest of the first page, up to where the code starts. The offset is printed
    // because the values alone would not tell which word is wrong.
    for (uint32_t offset = 0x40; offset < 0x1000; offset += 4)
        EXPECT_EQ(word_at(image.file, offset),
                  nonzero_words.contains(offset) ? nonzero_words.at(offset) : 0)
            << hex(offset);
    EXPECT_EQ(image.file.size() % 512, 0U);
}

TEST(Layout, EverythingBeforeThePayloadFitsIn48KiB) {
    EXPECT_LE(small_image()["boot_payload"], 48 * KiB);
}

TEST(Layout, PayloadIsOneStreamThatXzReads) {
    const Image& image = small_image();
    // The stream ends where the size word begins. That word is not part of it, and xz would meet
    // it as trailing data.
    const Bytes stream = image.file.substr(image["boot_payload"],
                                           image["boot_payload_size_word"] - image["boot_payload"]);
    // The length is given because the text holds zero bytes: without it, the string would end
    // before the first one and be empty.
    EXPECT_EQ(stream.substr(6, 2), Bytes("\0\1", 2)) << "CRC-32";
    EXPECT_EQ(stream.substr(12, 8), Bytes("\x02\x01\x07\x00\x21\x01\x1a\x00", 8)) << "block header";
    const TempDir dir;
    // The xz tool itself unpacks the stream, so the test does not depend on the project's own
    // decompressor agreeing with its packer.
    EXPECT_EQ(output_of({"xz", "--decompress", "--stdout", write_file(dir / "k.xz", stream)}),
              image.kernel);
}

TEST(Layout, LinkRefusesEachBrokenRuleInPlainWords) {
    // A row breaks the link in one of two ways, and an empty `library` selects the edit of the
    // script. The message must be part of the linker's output, so each rule is seen to fail for
    // its own reason.
    struct Row {
        std::string script_text, replacement; // an edit of the linker script
        std::string library, assembly;        // or code added to a library
        std::string message;
    };
    const Row rows[] = {
        {"*(.start.entry)", "*(.start.entry) *(.start.handover)", "", "", "out of order"},
        {"*(.start.cache_off)", ". += 0x200; *(.start.cache_off)", "", "",
         "moved copy could overwrite"},
        {".text.early : {", ".text.early ALIGN(32) + 4 : SUBALIGN(4) {", "", "",
         "HYP vector table"},
        {".start 0x1000 : {", ".start 0x1000 : SUBALIGN(4) {", "", "", "enable the MMU"},
        {"", "", "boot", ".section .start.processor_table, \"ax\"; added: nop", "20-byte rows"},
        {"", "", "decompress", ".bss; added: .space 8", "loaders are told"},
        {"", "", "boot", ".data; added: .word 1", "nothing would set it up"},
        {"", "", "stub", ".data; added: .word boot_halt", "absolute address of boot_halt"},
        {"", "", "boot", ".section .start.entry, \"ax\"; added: .word boot_got",
         "absolute address of boot_got"},
        {"", "", "boot", "added: .word boot_got - .", "prohibited cross reference"},
        {"", "", "decompress", "added: bl __aeabi_uidiv", "prohibited cross reference"},
    };
    const Bytes payload = pack_payload("kernel");
    for (const Row& row : rows) {
        const TempDir dir;
        // Each row works on a fresh copy, so that one broken rule cannot cause the failure
        // expected of the next.
        std::filesystem::copy(code_dir, dir.path());
        Command link = {source_dir / "image/link-image.sh", dir.path(),
                        write_file(dir / "payload", payload), "0", dir / "kelvo"};
        if (row.library.empty()) {
            Bytes script = read_file(dir / "image.ld");
            // If the script no longer contains the text, find() returns npos and replace() throws.
            // A row that has gone stale thus fails instead of linking an unchanged script.
            script.replace(script.find(row.script_text), row.script_text.size(), row.replacement);
            write_file(dir / "image.ld", script);
        } else {
            output_of({"arm-none-eabi-as", "-o", dir / "added.o",
                       write_file(dir / "added.s", ".global added; " + row.assembly + "\n")});
            // Replaces or adds the member and updates the archive's index, by which the linker
            // finds the symbol.
            output_of(
                {"arm-none-eabi-ar", "rs", dir / ("lib" + row.library + ".a"), dir / "added.o"});
            // The linker takes a member from an archive only to resolve a symbol. Nothing else
            // refers to `added`, so without this the broken code would be left out and the link
            // would not be put to the test.
            link.push_back("--undefined=added");
        }
        Process linker(link);
        EXPECT_NE(linker.wait_for_exit(), 0) << row.message;
        EXPECT_THAT(linker.output(), HasSubstr(row.message));
        // A refused link must not leave an image behind that a later step could take for a good
        // one.
        EXPECT_FALSE(std::filesystem::exists(dir / "kelvo.img")) << row.message;
    }
}

} // namespace
