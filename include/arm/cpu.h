// Reading the processor's registers from C++.
#pragma once

#include <stdint.h>

#include "arm/registers.h"

// The value of a CP15 register, given by its name in registers.h.
#define CP15_READ(name) CP15_READ_ENCODING(name)
#define CP15_READ_ENCODING(opc1, crn, crm, opc2)                                                   \
    [] {                                                                                           \
        uint32_t value;                                                                            \
        asm volatile("mrc p15, " #opc1 ", %0, " #crn ", " #crm ", " #opc2 : "=r"(value));          \
        return value;                                                                              \
    }()

inline uint32_t arm_read_cpsr() {
    uint32_t value;
    asm volatile("mrs %0, cpsr" : "=r"(value));
    return value;
}

constexpr bool arm_is_hyp_mode(uint32_t cpsr) {
    return (cpsr & PSR_MODE_MASK) == PSR_MODE_HYP;
}

// The control register that governs the mode in `cpsr`, which must be the current one.
inline uint32_t arm_read_control_register(uint32_t cpsr) {
    return arm_is_hyp_mode(cpsr) ? CP15_READ(HSCTLR) : CP15_READ(SCTLR);
}
