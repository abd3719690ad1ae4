// Byte strings, and files that hold them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

using Bytes = std::string;

constexpr uint32_t KiB = 1024;
constexpr uint32_t MiB = 1024 * KiB;

Bytes little_endian(uint64_t value, size_t size);
Bytes big_endian(uint64_t value, size_t size);
uint64_t read_little_endian(const Bytes& bytes, size_t offset, size_t size);
uint64_t read_big_endian(const Bytes& bytes);

inline Bytes le32(uint32_t value) {
    return little_endian(value, 4);
}

inline uint32_t word_at(const Bytes& bytes, size_t offset) {
    return read_little_endian(bytes, offset, 4);
}

// "0x" and lower-case digits, without leading zeros.
std::string hex(uint64_t value);

// Reproducible bytes that compress about as well as code, with ARM calls among them.
Bytes sample_bytes(size_t size, uint32_t seed = 1);

Bytes read_file(const std::filesystem::path& path);
std::filesystem::path write_file(const std::filesystem::path& path, const Bytes& bytes);

// A fresh directory that is removed with this object.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
