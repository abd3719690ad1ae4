/*
 * Prints through semihosting calls to the host, without any device driver. The report functions
 * put a name, a value and a line end together from separate calls, and finish gives the verdict
 * and leaves the emulator with a matching status.
 */
#include "tests/arm/kernel/report.h"

#include "arm/registers.h"

namespace {

constexpr uint32_t SYS_WRITE0 = 0x04;
constexpr uint32_t SYS_EXIT = 0x18;
constexpr uint32_t ADP_Stopped_RunTimeErrorUnknown = 0x20023;
constexpr uint32_t ADP_Stopped_ApplicationExit = 0x20026;

void call_host(uint32_t operation, uintptr_t argument) {
    // The host expects the operation in r0 and its argument in r1, and may return a result in r0,
    // hence "+r".
    register uint32_t r0 asm("r0") = operation;
    register uintptr_t r1 asm("r1") = argument;
    // An SVC from supervisor mode overwrites that mode's lr, so the compiler must not keep a value
    // there. "memory" makes it store the text before the host reads it.
    asm volatile("svc %2" : "+r"(r0) : "r"(r1), "i"(SEMIHOSTING_SVC) : "lr", "memory");
}

void print_number(uint64_t value, uint32_t base) {
    // Filled from the end, as the lowest digit comes out first: 31 in base 16 gives 'f', then '1'.
    // The longest decimal value has 20 digits.
    char digits[24];
    char* first = digits + sizeof(digits);
    *--first = '\0';
    // Runs at least once, so that 0 prints as "0".
    do {
        *--first = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    print(first);
}

} // namespace

void print(const char* text) {
    call_host(SYS_WRITE0, reinterpret_cast<uintptr_t>(text));
}

void print_hex(uint64_t value) {
    print("0x");
    print_number(value, 16);
}

void print_decimal(uint32_t value) {
    print_number(value, 10);
}

void begin_report(const char* name) {
    print("  ");
    print(name);
    print(": ");
}

void report_text(const char* name, const char* value) {
    begin_report(name);
    print(value);
    print("\n");
}

void report_hex(const char* name, uint64_t value) {
    begin_report(name);
    print_hex(value);
    print("\n");
}

void report_decimal(const char* name, uint32_t value) {
    begin_report(name);
    print_decimal(value);
    print("\n");
}

void finish(bool good) {
    report_text("hand-over", good ? "good" : "BAD");
    // The loop keeps the promise of noreturn even if the host comes back from the call.
    for (;;)
        call_host(SYS_EXIT, good ? ADP_Stopped_ApplicationExit : ADP_Stopped_RunTimeErrorUnknown);
}
