#include "tests/support/image.h"

#include <sstream>
#include <stdexcept>

const std::filesystem::path source_dir = SOURCE_DIR;
const std::filesystem::path code_dir = ARM_BUILD_DIR "/code";
const std::filesystem::path arm_program_dir = ARM_BUILD_DIR "/tests/arm";

namespace {

std::map<std::string, uint32_t> read_symbols(const std::filesystem::path& elf) {
    std::map<std::string, uint32_t> symbols;
    std::istringstream lines(output_of({"arm-none-eabi-nm", "--demangle", "--defined-only", elf}));
    uint32_t address = 0;
    char kind = 0;
    std::string name;
    while (lines >> std::hex >> address >> kind >> std::ws && std::getline(lines, name))
        symbols[name.substr(0, name.find('('))] = address;
    return symbols;
}

} // namespace

uint32_t Image::operator[](const std::string& symbol) const {
    const auto found = symbols.find(symbol);
    if (found == symbols.end())
        throw std::runtime_error("the image has no symbol " + symbol);
    return found->second;
}

Bytes pack_payload(const Bytes& kernel) {
    const TempDir dir;
    output_of({source_dir / "image/pack-payload.sh", write_file(dir / "kernel", kernel),
               dir / "payload"});
    return read_file(dir / "payload");
}

Image link_image(const Bytes& payload, const Command& linker_arguments) {
    const TempDir dir;
    output_of(Command{source_dir / "image/link-image.sh", code_dir,
                      write_file(dir / "payload", payload), hex(sample_bss_size), dir / "kelvo"} +
              linker_arguments);
    return {{}, read_file(dir / "kelvo.img"), read_symbols(dir / "kelvo.elf")};
}

Image build_image(const Bytes& kernel, const Command& linker_arguments) {
    Image image = link_image(pack_payload(kernel), linker_arguments);
    image.kernel = kernel;
    return image;
}

const Image& test_kernel_image() {
    static const Image image = build_image(read_file(arm_program_dir / "kernel.bin"));
    return image;
}

const Image& small_image() {
    static const Image image = build_image(sample_bytes(6 * KiB + 3));
    return image;
}

const Image& image_with_every_routine() {
    static const Image image =
        build_image("kernel", {"--no-gc-sections", arm_program_dir / "libstub.a"});
    return image;
}
