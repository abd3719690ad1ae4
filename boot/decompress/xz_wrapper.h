#pragma once

#include <stdint.h>

// Decodes the XZ stream at `input` in one call. `output` has no limit and serves as the
// dictionary; whatever follows the stream is ignored. Returns 0, or -1 after passing a message to
// `error`.
[[nodiscard]] int boot_xz_decode_buffer(const uint8_t* input, uint32_t input_size, uint8_t* output,
                                        void (*error)(const char* message));
