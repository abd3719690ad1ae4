// Which lines of memory are not what the processor last stored. The bytes themselves are not kept.
#pragma once

#include <unordered_set>
#include <vector>

#include "tests/machine/processor.h"

// A set-associative data cache with round-robin replacement that allocates on loads and stores,
// and an instruction cache that may hold any line written while it was on.
class CacheModel {
public:
    explicit CacheModel(CacheShape shape);

    void load(uint32_t address) { allocate(address); }
    void store(uint32_t address);
    void store_behind_instruction_cache(uint32_t address);

    // Leaves a range as firmware leaves code: right for a cached fetch, but not yet in memory.
    void hold_at_point_of_unification(uint32_t start, uint32_t size);

    void clean_invalidate_line(uint32_t address);
    void clean_invalidate_entry(uint32_t set, uint32_t way);
    void clean_invalidate_all();
    bool test_clean_invalidate(); // cleans one line; true once there was none left to clean
    void invalidate_data();
    void invalidate_instructions() { stale_instructions_.clear(); }

    // Why an access would not see the last store, or null.
    const char* why_not_in_memory(uint32_t address) const;
    const char* why_not_fetchable(uint32_t address, bool mmu_on) const;

    // The address of each line that was stored to, whether or not it has been cleaned since.
    std::unordered_set<uint32_t> stored_lines;

private:
    struct Entry {
        uint32_t line = 0;
        bool valid = false;
    };

    uint32_t line_of(uint32_t address) const { return address / shape_.line_size; }
    void allocate(uint32_t address);
    void write_back(Entry& entry);

    CacheShape shape_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> next_victim_;
    std::unordered_set<uint32_t> dirty_, discarded_, stale_instructions_, unified_only_;
};
