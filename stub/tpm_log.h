// A copy of the firmware's TPM event log, in memory that outlives boot services.
#pragma once

#include "stub/uefi/base.h"

// The configuration table. The log runs on past this record, and three zero bytes follow it.
struct stub_tpm_log_record {
    uint32_t size;              // of the log
    uint32_t final_events_size; // of the final-events table's events when the copy was made
    uint8_t version;            // an EFI_TCG2_EVENT_LOG_FORMAT
    uint8_t log[3];
};
static_assert(sizeof(stub_tpm_log_record) == 12);
static_assert(offsetof(stub_tpm_log_record, version) == 8);
static_assert(offsetof(stub_tpm_log_record, log) == 9);

// Any failure costs only the table.
void stub_install_tpm_log();
