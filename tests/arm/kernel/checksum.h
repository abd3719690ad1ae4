#pragma once

#include <stdint.h>

// What the POSIX cksum command prints for these bytes.
uint32_t posix_checksum(const uint8_t* bytes, uint32_t size);
