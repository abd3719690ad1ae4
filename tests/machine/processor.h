// The processors that the simulated machine can be.
//
// The model states its own encodings and bit numbers. Taken from the image's headers, a wrong one
// would agree with itself.
#pragma once

#include <cstdint>

enum class Mode : uint32_t {
    user = 0x10,
    fiq = 0x11,
    irq = 0x12,
    supervisor = 0x13,
    abort = 0x17,
    hyp = 0x1a,
    undefined = 0x1b,
    system = 0x1f,
};

constexpr uint32_t psr_mode_mask = 0x1f;
constexpr uint32_t psr_irq_fiq_masks = 0xc0;
constexpr uint32_t psr_abort_mask = 0x100;

// Bits of SCTLR and HSCTLR.
constexpr uint32_t control_mmu = 1U << 0;
constexpr uint32_t control_dcache = 1U << 2;
constexpr uint32_t control_cp15_barriers = 1U << 5;
constexpr uint32_t control_icache = 1U << 12;
constexpr uint32_t control_thumb_exceptions = 1U << 30;

struct CacheShape {
    uint32_t sets;
    uint32_t ways;
    uint32_t line_size;
    bool write_back = true; // false: one write-through cache for instructions and data
};

struct Processor {
    uint32_t midr;
    uint32_t ctr;
    CacheShape cache;
    bool armv7 = false; // false: only ARMv4 instructions run
    uint32_t id_mmfr0 = 0;
    uint32_t id_mmfr1 = 0;
    uint32_t id_pfr1 = 0;
};

// With LPAE and 64-byte lines. The cache stands for all levels, and is too large to evict much.
constexpr Processor armv7_processor = {0x412fc0f1, 0x8444c004, {4096, 16, 64}, true, 0x10201105};

// With 16 KiB of data cache in 32-byte lines.
constexpr Processor older_processor(uint32_t midr) {
    return {midr, 0x0d172172, {8, 64, 32}};
}
