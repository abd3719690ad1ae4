// One processor for each row of the processor table, and the routines that the row should run.
#pragma once

#include <string>
#include <vector>

#include "tests/machine/processor.h"

struct Family {
    Processor processor;
    std::string on, off, flush; // without "boot_"; empty for a plain return
};

// The order is that of the processor table: the table test pairs family n with row n, so a row
// inserted there needs its family at the same place here.
inline std::vector<Family> processor_families() {
    const auto uncached = [](uint32_t midr) { return Family{older_processor(midr), "", "", ""}; };
    const auto mmu = [](uint32_t midr, const char* flush, const char* on = "v4_mmu_cache_on") {
        return Family{older_processor(midr), on, "v4_mmu_cache_off", flush};
    };
    // A write-through cache has no dirty lines, since stores reach memory at once. That is why the
    // first family using this can have caching routines and still an empty flush.
    const auto write_through = [](Family family) {
        family.processor.cache.write_back = false;
        return family;
    };
    // Processors without a cache type register return the MIDR when it is read. v4_mmu_cache_flush
    // recognises this by the two values being equal and then assumes a default size.
    const auto without_ctr = [](Family family) {
        family.processor.ctr = family.processor.midr;
        return family;
    };
    return {
        uncached(0x41560610),
        uncached(0x41057100),
        write_through(mmu(0x41807202, "")),
        write_through({older_processor(0x41807400), "v3_mpu_cache_on", "v3_mpu_cache_off",
                       "v3_mpu_cache_flush"}),
        {older_processor(0x41029402), "v4_mpu_cache_on", "v4_mpu_cache_off", "v4_mpu_cache_flush"},
        mmu(0x41069265, "v5tej_cache_flush"),
        uncached(0x14027700),
        without_ctr(mmu(0x4401a11b, "v4_mmu_cache_flush")),
        without_ctr(mmu(0x6901b119, "v4_mmu_cache_flush")),
        mmu(0x56056935, "v4_mmu_cache_flush"),
        mmu(0x56158400, "v5tej_cache_flush"),
        mmu(0x56251311, "v5tej_cache_flush"),
        mmu(0x660f5261, "impl66_cache_flush", "impl66_cache_on"),
        mmu(0x41129200, "v4_mmu_cache_flush"),
        mmu(0x69054117, "v4_mmu_cache_flush"),
        mmu(0x4106a262, "v5tej_cache_flush"),
        mmu(0x4117b363, "v6_cache_flush", "v6_mmu_cache_on"),
        {armv7_processor, "v7_mmu_cache_on", "v7_mmu_cache_off", "v7_cache_flush"},
        uncached(0x41049260),
    };
}
