// The test kernel's output, through semihosting: a line of "name: value" for each finding.
#pragma once

#include <stdint.h>

void print(const char* text);
void print_hex(uint64_t value);
void print_decimal(uint32_t value);

// Starts a finding, whose value and line end the caller prints.
void begin_report(const char* name);

void report_text(const char* name, const char* value);
void report_hex(const char* name, uint64_t value);
void report_decimal(const char* name, uint32_t value);

// Ends the emulator, with an exit status of 0 only for a good boot.
[[noreturn]] void finish(bool good);
