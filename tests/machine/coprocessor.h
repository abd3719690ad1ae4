// The system control coprocessor: registers, cache operations, and a record of every access.
#pragma once

#include <array>
#include <map>
#include <string>

#include "tests/machine/cache_model.h"

class Coprocessor {
public:
    using Encoding = std::array<uint32_t, 4>; // opc1, CRn, CRm, opc2

    Coprocessor(const Processor& processor, CacheModel& cache);

    // These throw for an access that would be undefined.
    uint32_t read(Encoding encoding, Mode mode);
    void write(Encoding encoding, uint32_t value, Mode mode);

    // SCTLR, or HSCTLR in HYP mode.
    uint32_t control(Mode mode) const { return mode == Mode::hyp ? hsctlr_ : sctlr_; }

    // Where the image put its page table; 0 while any translation is the firmware's.
    uint32_t page_table() const { return ttbr0_; }

    // By the architecture's names. Protection units go by the MMU register of the same encoding.
    std::map<std::string, uint32_t> registers;

    // The bits of ICC_HSRE that secure firmware lets HYP mode set.
    uint32_t writable_hsre_bits = 0xf;

    // The accesses so far, separated by spaces: "NAME?" for a read, "NAME=0x.." for a write, and
    // "NAME" for an operation whose operand means nothing.
    std::string trace;
    void record(const std::string& access) { trace += (trace.empty() ? "" : " ") + access; }

private:
    void operate(const std::string& name, uint32_t operand, Mode mode);

    bool armv7_;
    CacheModel& cache_;
    const uint32_t& sctlr_ = registers["SCTLR"];
    const uint32_t& hsctlr_ = registers["HSCTLR"];
    const uint32_t& ttbr0_ = registers["TTBR0"];
};
