#include "boot/halt.h"

// noipa: the calls and their arguments must survive, though the body is empty.
[[gnu::noipa]] void boot_put_string(const char* /*text*/) {}

// noipa: one copy, so one label.
[[gnu::noipa]] void boot_halt(const char* message) {
    boot_put_string("\n\n");
    boot_put_string(message);
    boot_put_string("\n\n -- System halted");

    // Whoever attaches a debugger to the silent board needs no symbols to find the reason, and
    // learns from the label where the image has moved to.
    register const char* reason asm("r0") = message;
    asm volatile("boot_halt_loop: b ." : : "r"(reason));
    __builtin_unreachable();
}

void boot_div0_failure() {
    boot_halt("Attempting division by 0!");
}

void boot_stack_guard_failure() {
    boot_halt("stack-protector: Kernel stack is corrupted\n");
}

void boot_overflow_failure(const char* /*routine_name*/) {
    boot_halt("detected buffer overflow");
}

// The run-time ABI's division routines call this for a divisor of 0.
extern "C" int __aeabi_idiv0(int /*result*/) {
    boot_div0_failure();
}
