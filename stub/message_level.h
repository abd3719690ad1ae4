// A message that begins with the byte 0x01 and a digit has that digit as its level, and prints only
// when the level is below stub_options.log_level.
#pragma once

#include <stdint.h>

enum stub_message_level : int32_t {
    stub_level_error = 3,
    stub_level_warning = 4,
    stub_level_info = 6,
    stub_level_debug = 7,
};

// How a message of each level begins.
#define STUB_ERROR "\0013ERROR: "
#define STUB_WARNING "\0014WARNING: "
#define STUB_INFO "\0016"
#define STUB_DEBUG "\0017DEBUG: "
