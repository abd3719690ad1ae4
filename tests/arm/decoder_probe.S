@ Counts the decoder's own instructions, in an image linked with --wrap=xz_dec_run.
#include "arm/macros.inc"
#include "tests/arm/instruction_counter.h"

        .text

routine __wrap_xz_dec_run
        push        {r4, lr}
        cp15_read   r4, PMCCNTR
        bl          __real_xz_dec_run
        cp15_read   r1, PMCCNTR
        sub         r1, r1, r4
        cp15_write  r1, TPIDRURW
        pop         {r4, pc}
end_routine __wrap_xz_dec_run
