// The boot path's messages and its halt. None of these uses a global variable, so they work before
// the fix-up too.
#pragma once

extern "C" {

// The boot path's only output. It has no device: a debugger can break here and read r0.
void boot_put_string(const char* text);

// Reports the message and spins for good, with the message's address in r0.
[[noreturn]] void boot_halt(const char* message);

[[noreturn]] void boot_div0_failure();
[[noreturn]] void boot_stack_guard_failure();
[[noreturn]] void boot_overflow_failure(const char* routine_name);
}
