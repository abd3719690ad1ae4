// The TCG EFI protocol and its event logs, in which nothing is aligned.
#pragma once

#include "stub/uefi/base.h"

constexpr EFI_GUID EFI_TCG2_PROTOCOL_GUID = {
    0x607f766c, 0x7455, 0x42be, {0x93, 0x0b, 0xe4, 0xd7, 0x6d, 0xb2, 0x72, 0x0f}};
constexpr EFI_GUID EFI_TCG2_FINAL_EVENTS_TABLE_GUID = {
    0x1e2ed096, 0x30e2, 0x4254, {0xbd, 0x89, 0x86, 0x3b, 0xbe, 0xf8, 0x23, 0x25}};

enum EFI_TCG2_EVENT_LOG_FORMAT : uint32_t {
    EFI_TCG2_EVENT_LOG_FORMAT_TCG_1_2 = 1,
    EFI_TCG2_EVENT_LOG_FORMAT_TCG_2 = 2,
};

// Up to the member that the stub calls.
struct EFI_TCG2_PROTOCOL {
    void* GetCapability;
    EFI_STATUS (*GetEventLog)(EFI_TCG2_PROTOCOL* This, EFI_TCG2_EVENT_LOG_FORMAT EventLogFormat,
                              EFI_PHYSICAL_ADDRESS* EventLogLocation,
                              EFI_PHYSICAL_ADDRESS* EventLogLastEntry, BOOLEAN* EventLogTruncated);
};
UEFI_ASSERT_SIZE(EFI_TCG2_PROTOCOL, 8);
UEFI_ASSERT_OFFSET(EFI_TCG2_PROTOCOL, GetEventLog, 4);

constexpr uint32_t EV_NO_ACTION = 3;

// An event of a TCG 1.2 log, and the first of a crypto-agile log. EventSize bytes follow.
struct [[gnu::packed]] TCG_PCR_EVENT {
    uint32_t PCRIndex;
    uint32_t EventType;
    uint8_t Digest[20];
    uint32_t EventSize;
};
UEFI_ASSERT_SIZE(TCG_PCR_EVENT, 32);
UEFI_ASSERT_OFFSET(TCG_PCR_EVENT, Digest, 8);
UEFI_ASSERT_OFFSET(TCG_PCR_EVENT, EventSize, 28);

// The data of a crypto-agile log's first event. The list of algorithms follows.
struct [[gnu::packed]] TCG_EfiSpecIdEvent {
    char signature[16];
    uint32_t platformClass;
    uint8_t specVersionMinor, specVersionMajor, specErrata, uintnSize;
    uint32_t numberOfAlgorithms;
};
UEFI_ASSERT_SIZE(TCG_EfiSpecIdEvent, 28);
UEFI_ASSERT_OFFSET(TCG_EfiSpecIdEvent, numberOfAlgorithms, 24);

struct [[gnu::packed]] TCG_EfiSpecIdEventAlgorithmSize {
    uint16_t algorithmId;
    uint16_t digestSize;
};
UEFI_ASSERT_SIZE(TCG_EfiSpecIdEventAlgorithmSize, 4);
UEFI_ASSERT_OFFSET(TCG_EfiSpecIdEventAlgorithmSize, digestSize, 2);

// A later event of a crypto-agile log. There follow DigestCount pairs of a 16-bit algorithm
// identifier and its digest, a 32-bit size, and that many bytes.
struct [[gnu::packed]] TCG_PCR_EVENT2 {
    uint32_t PCRIndex;
    uint32_t EventType;
    uint32_t DigestCount;
};
UEFI_ASSERT_SIZE(TCG_PCR_EVENT2, 12);
UEFI_ASSERT_OFFSET(TCG_PCR_EVENT2, EventType, 4);
UEFI_ASSERT_OFFSET(TCG_PCR_EVENT2, DigestCount, 8);

// Crypto-agile events follow.
struct [[gnu::packed]] EFI_TCG2_FINAL_EVENTS_TABLE {
    uint64_t Version;
    uint64_t NumberOfEvents;
};
UEFI_ASSERT_SIZE(EFI_TCG2_FINAL_EVENTS_TABLE, 16);
UEFI_ASSERT_OFFSET(EFI_TCG2_FINAL_EVENTS_TABLE, NumberOfEvents, 8);
