// Text on the firmware's console, while boot services last. Printing allocates nothing.
#pragma once

#include "stub/message_level.h"
#include "stub/uefi/base.h"

EFI_STATUS stub_output_utf16(const CHAR16* text);

// Takes UTF-8, and puts a carriage return before every line feed.
void stub_output_text(const char* text);

// Formats as stub_snprintf does. A message with a level gets the prefix "EFI stub: ". Returns the
// text's length, 0 when its level hid it, or -1 when it was cut after 255 bytes.
int32_t stub_print_message(const char* format, ...);

// Prints a message that has no directives, and returns the status for the caller to pass on.
[[nodiscard]] inline EFI_STATUS stub_fail(EFI_STATUS status, const char* message) {
    stub_print_message(message);
    return status;
}
