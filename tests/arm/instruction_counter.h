// Under QEMU's -icount shift=0 the cycle counter counts instructions. For assembly and C++.
#pragma once

#define PMCR 0, c9, c12, 0
#define PMCNTENSET 0, c9, c12, 1
#define PMCCNTR 0, c9, c13, 0

// Where decoder_probe.S leaves its count for the test kernel.
#define TPIDRURW 0, c13, c0, 2

#define PMCR_E (1 << 0)
#define PMCR_C (1 << 2)
#define PMCNTENSET_C 0x80000000

// With this machine type number in r1, the test loader starts the counter and the test kernel
// reads it. Not every processor has one, so they leave it alone otherwise.
#define MACHINE_TYPE_COUNT_INSTRUCTIONS 0xc0000000
