#include "stub/tpm_log.h"

#include <string.h>

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/pages.h"
#include "stub/uefi/tcg2.h"

namespace {

constexpr EFI_GUID KELVO_TPM_LOG_TABLE_GUID = {
    0xb7799cb0, 0xeca2, 0x4943, {0x96, 0x67, 0x1f, 0xae, 0x07, 0xb7, 0x47, 0xfa}};

struct event_log {
    EFI_TCG2_EVENT_LOG_FORMAT format;
    EFI_PHYSICAL_ADDRESS location;
    EFI_PHYSICAL_ADDRESS last_entry; // 0 for an empty log
};

// Nothing in a log is aligned. Positions are 64-bit, so that no size in it can make one wrap.
template <typename Value>
Value take(uint64_t* position) {
    Value value;
    memcpy(&value, reinterpret_cast<const void*>(static_cast<uint32_t>(*position)), sizeof(value));
    *position += sizeof(value);
    return value;
}

// The digest sizes that a crypto-agile log declares in its first event.
struct algorithm_list {
    uint64_t position;
    uint32_t count; // 0 when the first event is not the Spec ID event
};

algorithm_list find_algorithms(const event_log& log) {
    constexpr uint8_t zero_digest[sizeof(TCG_PCR_EVENT::Digest)] = {};
    uint64_t position = static_cast<uint32_t>(log.location);
    const auto first = take<TCG_PCR_EVENT>(&position);
    if (first.PCRIndex != 0 || first.EventType != EV_NO_ACTION ||
        memcmp(first.Digest, zero_digest, sizeof(zero_digest)) != 0)
        return {};
    const auto id = take<TCG_EfiSpecIdEvent>(&position);
    if (memcmp(id.signature, "Spec ID Event03", sizeof(id.signature)) != 0)
        return {};
    return {position, id.numberOfAlgorithms};
}

bool skip_digest(algorithm_list algorithms, uint64_t* position) {
    const auto id = take<uint16_t>(position);
    for (uint32_t i = 0; i < algorithms.count; ++i) {
        const auto algorithm = take<TCG_EfiSpecIdEventAlgorithmSize>(&algorithms.position);
        if (algorithm.algorithmId == id) {
            *position += algorithm.digestSize;
            return true;
        }
    }
    return false;
}

// 0 for an event that cannot be sized.
uint64_t crypto_agile_event_size(const event_log& log, uint64_t event) {
    const algorithm_list algorithms = find_algorithms(log);
    uint64_t position = event;
    const auto header = take<TCG_PCR_EVENT2>(&position);
    if (algorithms.count == 0 || header.DigestCount != algorithms.count)
        return 0;
    for (uint32_t i = 0; i < header.DigestCount; ++i) {
        if (!skip_digest(algorithms, &position))
            return 0;
    }
    const auto data_size = take<uint32_t>(&position);
    if (header.EventType == 0 && data_size == 0)
        return 0;
    return position + data_size - event;
}

uint64_t sha1_event_size(uint64_t event) {
    return uint64_t{sizeof(TCG_PCR_EVENT)} + take<TCG_PCR_EVENT>(&event).EventSize;
}

// False for a size that no log can have.
bool measure_log(const event_log& log, uint32_t* size) {
    *size = 0;
    if (log.last_entry == 0)
        return true;
    const auto first = static_cast<uint32_t>(log.location);
    const auto last = static_cast<uint32_t>(log.last_entry);
    if (last < first)
        return false;
    const uint64_t end =
        last + (log.format == EFI_TCG2_EVENT_LOG_FORMAT_TCG_2 ? crypto_agile_event_size(log, last)
                                                              : sha1_event_size(last));
    *size = static_cast<uint32_t>(end - first);
    return end <= stub_end_of_address_space &&
           end - first + sizeof(stub_tpm_log_record) <= UINT32_MAX;
}

// The kernel finds these events in both the log and the final-events table, and skips them once.
uint32_t measure_final_events(const event_log& log) {
    const void* table = stub_find_config_table(EFI_TCG2_FINAL_EVENTS_TABLE_GUID);
    if (table == nullptr)
        return 0;
    uint64_t first = reinterpret_cast<uintptr_t>(table);
    const auto count =
        static_cast<int32_t>(take<EFI_TCG2_FINAL_EVENTS_TABLE>(&first).NumberOfEvents);

    uint64_t end = first;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t size = crypto_agile_event_size(log, end);
        if (size == 0 || end + size > stub_end_of_address_space)
            break;
        end += size;
    }
    return static_cast<uint32_t>(end - first);
}

bool get_log(EFI_TCG2_PROTOCOL* tcg2, EFI_TCG2_EVENT_LOG_FORMAT format, event_log* log) {
    BOOLEAN truncated = FALSE;
    log->format = format;
    const EFI_STATUS status =
        tcg2->GetEventLog(tcg2, format, &log->location, &log->last_entry, &truncated);
    return status == EFI_SUCCESS && log->location != 0;
}

bool find_log(event_log* log) {
    EFI_TCG2_PROTOCOL* tcg2 = nullptr;
    return stub_locate_protocol(EFI_TCG2_PROTOCOL_GUID, &tcg2) == EFI_SUCCESS &&
           (get_log(tcg2, EFI_TCG2_EVENT_LOG_FORMAT_TCG_2, log) ||
            get_log(tcg2, EFI_TCG2_EVENT_LOG_FORMAT_TCG_1_2, log));
}

void fill_record(stub_tpm_log_record* record, const event_log& log, uint32_t log_size) {
    memset(record, 0, sizeof(*record) + log_size);
    record->size = log_size;
    if (log.format == EFI_TCG2_EVENT_LOG_FORMAT_TCG_2)
        record->final_events_size = measure_final_events(log);
    record->version = static_cast<uint8_t>(log.format);
    memcpy(reinterpret_cast<uint8_t*>(record) + offsetof(stub_tpm_log_record, log),
           reinterpret_cast<const void*>(static_cast<uint32_t>(log.location)), log_size);
}

} // namespace

void stub_install_tpm_log() {
    event_log log = {};
    uint32_t log_size = 0;
    if (!find_log(&log) || !measure_log(log, &log_size))
        return;

    stub_tpm_log_record* record = nullptr;
    if (stub_allocate_pool(EfiLoaderData, sizeof(*record) + log_size, &record) != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Unable to allocate memory for event log\n");
        return;
    }
    fill_record(record, log, log_size);
    if (stub_install_config_table(KELVO_TPM_LOG_TABLE_GUID, record) != EFI_SUCCESS)
        stub_free_pool(record);
}
