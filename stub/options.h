// The stub's settings, from the kernel's command line.
#pragma once

#include "stub/message_level.h"
#include "stub/uefi/base.h"

// In bytes of UTF-8, without the NUL.
constexpr uint32_t stub_command_line_max_length = 1023;

struct stub_option_values {
    int32_t log_level = stub_level_debug; // the first level that is hidden
    bool nokaslr = true;                  // nothing is ever randomised
    bool noinitrd = false;
    bool novamap = false;
    bool disable_early_pci_dma = false;
};

extern stub_option_values stub_options;

// Sets stub_options and stub_video_request, and ignores what it does not know. The command line may
// be null. Fails only when there is no memory for a copy of it.
[[nodiscard]] EFI_STATUS stub_parse_command_line(const char* command_line);
