// `make image`, as a user runs it.
#include <gmock/gmock.h>

#include "tests/support/image.h"

namespace {

namespace fs = std::filesystem;

// A kernel's file and its BSS together may take up this much and not one byte more.
constexpr uint32_t largest_kernel = 0x1ffb000;

class MakeImage : public testing::Test {
protected:
    struct Result {
        int status;
        std::string output;
    };

    // The settings go last, because make lets the later of two assignments on its command line
    // win. That is how a test replaces KERNEL, OUT or KERNEL_BSS_SIZE.
    Result make_image(const Command& settings, const fs::path& tree = source_dir) const {
        // An inherited MAKELEVEL would turn make's own prefix into "make[1]:", which the pattern
        // for bad input does not match. XZ_OPT and CFLAGS carry odd values because the image must
        // come out the same in spite of them.
        Process make(Command{"env", "-u", "MAKEFLAGS", "-u", "MAKELEVEL", "XZ_OPT=--check=sha256",
                             "CFLAGS=-funroll-all-loops", "make", "--no-print-directory", "-C",
                             tree, "image", "BUILD_DIR=" + (dir / "build").string(),
                             std::string("XZ_EMBEDDED_DIR=") + XZ_EMBEDDED_DIR,
                             std::string("LIBFDT_DIR=") + LIBFDT_DIR, "KERNEL=" + kernel.string(),
                             "KERNEL_BSS_SIZE=0x4000", "OUT=" + out.string()} +
                     settings);
        const int status = make.wait_for_exit();
        return {status, make.output()};
    }

    const TempDir dir;
    // These characters mean something to make or to the shell, so a step that fails to quote the
    // name breaks the build.
    const fs::path kernel =
        write_file(dir / "it's a $(kernel); \"1\",#%.bin", small_image().kernel);
    const fs::path out = dir / "new $dir/boot image";
};

TEST_F(MakeImage, GivesTheSameBytesAnywhereAndNeverAStaleImage) {
    const fs::path tree = dir / "another place";
    fs::create_directory(tree);
    // With just these parts copied, a build that needs anything else from the source directory
    // fails.
    for (const char* part : {"Makefile", "CMakeLists.txt", "cmake", "tools", "include", "boot",
                             "stub", "image", "tests"})
        fs::copy(source_dir / part, tree / part, fs::copy_options::recursive);

    const Result first = make_image({}, tree);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(read_file(out) == small_image().file);
    EXPECT_TRUE(fs::exists(dir / "build/kelvo.elf"));

    // Other bytes under the same name, length and date.
    const Bytes other_kernel = sample_bytes(small_image().kernel.size(), 2);
    // Read before the write, which gives the file a new date. With the old one put back, a
    // comparison of dates sees no reason to build again.
    const auto date = fs::last_write_time(kernel);
    fs::last_write_time(write_file(kernel, other_kernel), date);
    ASSERT_EQ(make_image({}, tree).status, 0);
    EXPECT_TRUE(read_file(out) == build_image(other_kernel).file);

    const uint32_t most = largest_kernel - other_kernel.size();
    // A leading zero must not mean octal: 010 is 10, not 8. The other size is the largest that
    // still fits.
    for (const auto& [text, size] : {std::pair{std::string("010"), 10U}, {hex(most), most}}) {
        ASSERT_EQ(make_image({"KERNEL_BSS_SIZE=" + text}, tree).status, 0) << text;
        const Bytes file = read_file(out);
        // The word at 0x38 is an offset into the image, and the BSS size lies 12 bytes past it.
        EXPECT_EQ(word_at(file, word_at(file, 0x38) + 12), size);
    }
}

TEST_F(MakeImage, BadInputGetsOneLineAndLeavesTheOldImage) {
    // A PATH with these tools but without the cross compiler, for the last row below.
    const fs::path few_tools = dir / "bin";
    fs::create_directory(few_tools);
    for (const std::string tool : {"bash", "dirname", "awk", "wc", "cmake", "ninja", "xz"}) {
        const std::string place = output_of({"sh", "-c", "command -v " + tool});
        // The shell's answer ends in a newline, which is cut off here.
        fs::create_symlink(place.substr(0, place.size() - 1), few_tools / tool);
    }

    // The size 18446744073709551616 is 2 to the power 64, which would pass as 0 if it were cut to
    // 64 bits.
    const std::pair<std::string, const char*> rows[] = {
        {"KERNEL=", "KERNEL=<file>"},
        {"KERNEL=" + (dir / "absent").string(), "cannot read the kernel"},
        {"KERNEL=" + dir.path().string(), "cannot read the kernel"},
        {"KERNEL=" + write_file(dir / "empty", "").string(), "is empty"},
        {"KERNEL_BSS_SIZE=", "decimal or with 0x"},
        {"KERNEL_BSS_SIZE=-1", "decimal or with 0x"},
        {"KERNEL_BSS_SIZE=4k", "decimal or with 0x"},
        {"KERNEL_BSS_SIZE=0x", "decimal or with 0x"},
        {"KERNEL_BSS_SIZE=" + hex(largest_kernel - small_image().kernel.size() + 1), "exceed"},
        {"KERNEL_BSS_SIZE=18446744073709551616", "exceed"},
        {"OUT=" + kernel.string(), "the kernel itself"},
        {"OUT=" + dir.path().string(), "name the image's file"},
        {"XZ_EMBEDDED_DIR=" + dir.path().string(), "point XZ_EMBEDDED_DIR"},
        {"LIBFDT_DIR=" + dir.path().string(), "point LIBFDT_DIR"},
        {"PATH=" + few_tools.string(), "install the package gcc-arm-none-eabi"},
    };
    write_file(out, "earlier image");
    for (const auto& [setting, advice] : rows) {
        const auto [status, output] = make_image({setting});
        EXPECT_NE(status, 0) << setting;
        // The pattern must match the whole output: one line of advice, then make's own line, and
        // nothing else.
        EXPECT_THAT(output, testing::MatchesRegex("error: [^\n]*\nmake: [^\n]*\n")) << setting;
        EXPECT_THAT(output, testing::HasSubstr(advice)) << setting;
        EXPECT_EQ(read_file(out), "earlier image") << setting;
    }
}

} // namespace
