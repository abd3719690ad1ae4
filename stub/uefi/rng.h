/*
 * Declares the firmware's random number source and the GUID that asks it for raw entropy.
 */
#pragma once

#include "stub/uefi/base.h"

constexpr EFI_GUID EFI_RNG_PROTOCOL_GUID = {
    0x3152bca5, 0xeade, 0x433d, {0x86, 0x2e, 0xc0, 0x1c, 0xdc, 0x29, 0x1f, 0x44}};
constexpr EFI_GUID EFI_RNG_ALGORITHM_RAW = {
    0xe43176d7, 0xb6e8, 0x4827, {0xb7, 0x84, 0x7f, 0xfd, 0xc4, 0xb6, 0x85, 0x61}};

struct EFI_RNG_PROTOCOL {
    void* GetInfo;
    /* A null RNGAlgorithm leaves the choice to the firmware. Success means that all RNGValueLength
       bytes were filled. */
    EFI_STATUS (*GetRNG)(EFI_RNG_PROTOCOL* This, const EFI_GUID* RNGAlgorithm, UINTN RNGValueLength,
                         uint8_t* RNGValue);
};
UEFI_ASSERT_SIZE(EFI_RNG_PROTOCOL, 8);
UEFI_ASSERT_OFFSET(EFI_RNG_PROTOCOL, GetRNG, 4);
