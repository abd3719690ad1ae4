// The simulated firmware's memory, and its books. Every misuse throws.
#pragma once

#include "tests/firmware/uefi.h"
#include "tests/machine/machine.h"

struct Region {
    MemoryType type;
    uint64_t start;
    uint64_t pages;
    uint64_t attributes = 0;
};

constexpr Region free_region(uint64_t start, uint64_t size) {
    return {MemoryType::conventional, start, size / page_size};
}

constexpr Region runtime_region(uint64_t start, uint64_t pages) {
    return {MemoryType::runtime_services_data, start, pages, runtime_attribute | 0xf};
}

class FirmwareMemory {
public:
    struct Block {
        uint32_t size;
        MemoryType type;
        bool is_firmwares_own; // the stub may read it, and nothing else
    };

    FirmwareMemory(Machine& machine, std::vector<Region> regions);

    // Pool. A new block holds junk; allocate_pool returns 0 when there is no room.
    uint32_t allocate_pool(MemoryType type, uint32_t size);
    void free_pool(uint32_t address);
    uint32_t place(const Bytes& bytes); // in a block of the firmware's own
    const std::map<uint32_t, Block>& blocks() const { return blocks_; }

    // Pages, as address and count.
    bool allocate_pages_at(uint64_t address, uint32_t count);
    std::optional<uint32_t> allocate_pages_below(uint64_t maximum, uint32_t count);
    void free_pages(uint64_t address, uint32_t count);
    const std::map<uint64_t, uint64_t>& pages() const { return pages_; }

    // The memory map: these regions in this order, with the allocated pages cut out.
    std::vector<Region> regions;
    std::vector<Region> describe() const;
    uint32_t map_key = 1;

    bool may_access(uint32_t address, uint32_t size, bool is_store) const;

private:
    Machine& machine_;
    uint32_t pool_top_;
    std::map<uint32_t, Block> blocks_;
    std::map<uint64_t, uint64_t> pages_;
};
