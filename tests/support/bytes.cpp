#include "tests/support/bytes.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

Bytes little_endian(uint64_t value, size_t size) {
    Bytes bytes;
    for (size_t i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

Bytes big_endian(uint64_t value, size_t size) {
    const Bytes bytes = little_endian(value, size);
    return {bytes.rbegin(), bytes.rend()};
}

uint64_t read_little_endian(const Bytes& bytes, size_t offset, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= uint64_t{static_cast<uint8_t>(bytes.at(offset + i))} << (8 * i);
    return value;
}

uint64_t read_big_endian(const Bytes& bytes) {
    return read_little_endian({bytes.rbegin(), bytes.rend()}, 0, bytes.size());
}

std::string hex(uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

Bytes sample_bytes(size_t size, uint32_t seed) {
    constexpr uint32_t branch_with_link = 0xeb000000;
    std::minstd_rand random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const uint32_t choice = random();
        bytes +=
            le32(choice % 8 == 0 ? branch_with_link | (choice >> 20) : (choice % 61) * 0x1234567);
    }
    bytes.resize(size);
    return bytes;
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

TempDir::TempDir() {
    std::string name = std::filesystem::temp_directory_path() / "kelvo-XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create " + name);
    path_ = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
