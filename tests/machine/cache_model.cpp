/*
 * Follows the state of cache lines by number, without their contents. Loads and stores claim an
 * entry in the line's set, and a store to a write-back cache also marks the line dirty. Eviction
 * or cleaning takes that mark away, while invalidation moves it to the discarded lines. The two
 * why_not functions turn these sets into a reason, or null.
 */
#include "tests/machine/cache_model.h"

CacheModel::CacheModel(CacheShape shape)
    : shape_(shape), entries_(shape.sets * shape.ways), next_victim_(shape.sets) {}

void CacheModel::allocate(uint32_t address) {
    const uint32_t line = line_of(address);
    const uint32_t set = line % shape_.sets;
    Entry* ways = &entries_[set * shape_.ways];
    for (uint32_t way = 0; way < shape_.ways; ++way) {
        if (ways[way].valid && ways[way].line == line)
            return;
    }
    // The counter runs on and is reduced here, so four ways are taken in the order 0, 1, 2, 3, 0.
    // An empty way gets no preference.
    Entry& victim = ways[next_victim_[set]++ % shape_.ways];
    write_back(victim);
    victim = {line, true};
}

void CacheModel::write_back(Entry& entry) {
    // An empty entry still holds a line number, 0 at first, and must not clear the mark of a line
    // that is dirty elsewhere.
    if (entry.valid)
        dirty_.erase(entry.line);
    entry.valid = false;
}

void CacheModel::store(uint32_t address) {
    allocate(address);
    stored_lines.insert(line_of(address) * shape_.line_size);
    if (shape_.write_back)
        dirty_.insert(line_of(address));
}

void CacheModel::store_behind_instruction_cache(uint32_t address) {
    if (shape_.write_back)
        stale_instructions_.insert(line_of(address));
}

void CacheModel::hold_at_point_of_unification(uint32_t start, uint32_t size) {
    for (uint32_t line = line_of(start); line <= line_of(start + size - 1); ++line)
        unified_only_.insert(line);
}

void CacheModel::clean_invalidate_line(uint32_t address) {
    const uint32_t line = line_of(address);
    unified_only_.erase(line);
    for (uint32_t way = 0; way < shape_.ways; ++way) {
        Entry& entry = entries_[(line % shape_.sets) * shape_.ways + way];
        if (entry.line == line)
            write_back(entry);
    }
}

// Unlike cleaning by address, this leaves the point-of-unification mark alone. An index beyond the
// table throws.
void CacheModel::clean_invalidate_entry(uint32_t set, uint32_t way) {
    write_back(entries_.at(set * shape_.ways + way));
}

void CacheModel::clean_invalidate_all() {
    // Emptied before invalidate_data(), which would otherwise count these lines as discarded.
    dirty_.clear();
    unified_only_.clear();
    invalidate_data();
}

// With three dirty lines this returns false three times and true on the fourth call, which also
// empties the cache.
bool CacheModel::test_clean_invalidate() {
    if (dirty_.empty()) {
        invalidate_data();
        return true;
    }
    dirty_.erase(dirty_.begin());
    return false;
}

void CacheModel::invalidate_data() {
    // merge() leaves behind lines that were discarded before, hence the clear() after it. Nothing
    // removes a line from discarded_.
    discarded_.merge(dirty_);
    dirty_.clear();
    entries_.assign(entries_.size(), {});
}

const char* CacheModel::why_not_in_memory(uint32_t address) const {
    if (unified_only_.contains(line_of(address)))
        return "cleaned only to the point of unification";
    if (dirty_.contains(line_of(address)))
        return "dirty";
    return discarded_.contains(line_of(address)) ? "discarded dirty" : nullptr;
}

const char* CacheModel::why_not_fetchable(uint32_t address, bool mmu_on) const {
    if (stale_instructions_.contains(line_of(address)))
        return "stale in the instruction cache";
    // A fetch with the MMU on can be served from the point of unification; any other fetch needs
    // the line in memory.
    if (mmu_on && unified_only_.contains(line_of(address)))
        return nullptr;
    return why_not_in_memory(address);
}
