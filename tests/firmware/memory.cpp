/*
 * Hands out pool blocks and page runs, and answers from these two books whether the stub may touch
 * an address. Pool is cut upwards from one fixed range and no address is used twice, while pages
 * come out of the conventional regions. The regions themselves stay as given: describe() works the
 * allocated runs into them on demand, and the page allocators search that same map. A change to
 * either book raises map_key, so a memory map fetched earlier no longer permits the exit.
 */
#include "tests/firmware/memory.h"

#include <stdexcept>

namespace {

constexpr uint32_t pool_start = 0x10000000;
constexpr uint32_t pool_size = 8 * MiB;
constexpr uint32_t gap_between_blocks = 64;

uint64_t end_of(const Region& region) {
    return region.start + region.pages * page_size;
}

// The entry with the highest key at or below `key`, or the end.
template <typename Map>
auto find_at_or_below(Map& map, uint64_t key) {
    // upper_bound finds the first key beyond `key`, so the wanted entry is the one before it. If
    // that is begin(), no key is low enough, or the map is empty.
    const auto above = map.upper_bound(key);
    return above == map.begin() ? map.end() : std::prev(above);
}

} // namespace

FirmwareMemory::FirmwareMemory(Machine& machine, std::vector<Region> initial_regions)
    : regions(std::move(initial_regions)), machine_(machine), pool_top_(pool_start) {
    machine.map(pool_start, pool_size);
    for (const Region& region : regions) {
        // The machine has 32-bit addresses, so a region above 4 GiB is listed in the memory map
        // without memory behind it, and one that crosses the limit is mapped up to it.
        if (region.type == MemoryType::conventional && region.start <= UINT32_MAX)
            machine.map(region.start, std::min(end_of(region), uint64_t{1} << 32) - region.start);
    }
}

uint32_t FirmwareMemory::allocate_pool(MemoryType type, uint32_t size) {
    // Rounding down to 8 bytes eats at most 7 bytes of the gap: a top of 0x10000005 gives
    // 0x10000040. The unowned bytes between blocks let may_access catch an overrun.
    const uint32_t address = (pool_top_ + gap_between_blocks) & ~7U;
    if (size > pool_start + pool_size - address)
        return 0;
    pool_top_ = address + size;
    blocks_[address] = {size, type, false};
    machine_.write(address, Bytes(size, '\xaf'));
    ++map_key;
    return address;
}

void FirmwareMemory::free_pool(uint32_t address) {
    if (!blocks_.contains(address) || blocks_.at(address).is_firmwares_own)
        throw std::runtime_error("FreePool of " + hex(address) + ", which the stub does not hold");
    // pool_top_ stays where it is, so no later block takes this address and a stale pointer keeps
    // being refused.
    blocks_.erase(address);
    ++map_key;
}

uint32_t FirmwareMemory::place(const Bytes& bytes) {
    const uint32_t address = allocate_pool(MemoryType::boot_services_data, bytes.size());
    // When there is no room, the address is 0, which is no block, and at() throws.
    blocks_.at(address).is_firmwares_own = true;
    machine_.write(address, bytes);
    return address;
}

bool FirmwareMemory::allocate_pages_at(uint64_t address, uint32_t count) {
    if (count == 0 || address % page_size != 0)
        return false;
    for (const Region& region : describe()) {
        // The run must fit into a single entry of the map. Pages already allocated appear there as
        // loader_data, so they cannot be handed out again.
        if (region.type == MemoryType::conventional && address >= region.start &&
            address + uint64_t{count} * page_size <= end_of(region)) {
            pages_[address] = count;
            ++map_key;
            return true;
        }
    }
    return false;
}

std::optional<uint32_t> FirmwareMemory::allocate_pages_below(uint64_t maximum, uint32_t count) {
    const uint64_t size = uint64_t{count} * page_size;
    std::optional<uint32_t> highest;
    for (const Region& region : describe()) {
        // `maximum` is the last byte allowed. With 0x80003fff the end is 0x80004000, and two pages
        // then go to 0x80002000.
        const uint64_t end = std::min(end_of(region), (maximum + 1) / page_size * page_size);
        if (region.type == MemoryType::conventional && region.start + size <= end)
            highest = std::max<uint32_t>(highest.value_or(0), end - size);
    }
    return highest && allocate_pages_at(*highest, count) ? highest : std::nullopt;
}

void FirmwareMemory::free_pages(uint64_t address, uint32_t count) {
    const uint64_t end = address + uint64_t{count} * page_size;
    const auto run = find_at_or_below(pages_, address);
    if (count == 0 || address % page_size != 0 || run == pages_.end() ||
        end > run->first + run->second * page_size)
        throw std::runtime_error("FreePages at " + hex(address) +
                                 " of pages the stub does not hold");

    // Both ends are taken before the erase, which invalidates `run`.
    const uint64_t run_start = run->first;
    const uint64_t run_end = run_start + run->second * page_size;
    pages_.erase(run);
    // What lies on either side stays allocated. Freeing one page at 0x80001000 from four at
    // 0x80000000 leaves one at 0x80000000 and two at 0x80002000.
    if (run_start < address)
        pages_[run_start] = (address - run_start) / page_size;
    if (end < run_end)
        pages_[end] = (run_end - end) / page_size;
    ++map_key;
}

std::vector<Region> FirmwareMemory::describe() const {
    std::vector<Region> map;
    for (const Region& region : regions) {
        uint64_t position = region.start;
        // Adds the stretch from `position` to `end` and moves on. An empty stretch adds nothing,
        // as when a run begins where its region does.
        const auto add_up_to = [&](uint64_t end, MemoryType type) {
            if (end > position)
                map.push_back({type, position, (end - position) / page_size, region.attributes});
            position = end;
        };
        // The runs come in ascending order, so `position` only moves forward. Two pages at
        // 0x80004000 in a region of 16 at 0x80000000 give entries of 4, 2 and 10 pages.
        for (const auto& [address, count] : pages_) {
            if (address >= region.start && address < end_of(region)) {
                add_up_to(address, region.type);
                add_up_to(address + count * page_size, MemoryType::loader_data);
            }
        }
        add_up_to(end_of(region), region.type);
    }
    return map;
}

bool FirmwareMemory::may_access(uint32_t address, uint32_t size, bool is_store) const {
    const uint64_t end = uint64_t{address} + size;
    // The whole access must lie in one block or one run. The end is computed in 64 bits so that it
    // cannot wrap at the top of memory.
    const auto block = find_at_or_below(blocks_, address);
    if (block != blocks_.end() && end <= block->first + block->second.size)
        return !is_store || !block->second.is_firmwares_own;
    const auto run = find_at_or_below(pages_, address);
    return run != pages_.end() && end <= run->first + run->second * page_size;
}
