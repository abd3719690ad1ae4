#include "stub/rng_seed.h"

#include <string.h>

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/uefi/rng.h"

namespace {

constexpr EFI_GUID KELVO_RNG_SEED_TABLE_GUID = {
    0x1ce1e5bc, 0x7ceb, 0x42f2, {0x81, 0xe5, 0x8a, 0xad, 0xf1, 0x80, 0xf5, 0x7b}};

constexpr uint32_t fresh_size = 32;
constexpr uint32_t largest_earlier_size = 512; // a larger table is taken to be corrupt

uint8_t* seed_of(stub_rng_seed_record* record) {
    return reinterpret_cast<uint8_t*>(record + 1);
}

EFI_STATUS get_fresh_bytes(EFI_RNG_PROTOCOL* rng, uint8_t* bytes) {
    const EFI_STATUS status = rng->GetRNG(rng, &EFI_RNG_ALGORITHM_RAW, fresh_size, bytes);
    return status == EFI_UNSUPPORTED ? rng->GetRNG(rng, nullptr, fresh_size, bytes) : status;
}

EFI_STATUS fill_and_install(stub_rng_seed_record* record, EFI_RNG_PROTOCOL* rng,
                            stub_rng_seed_record* earlier, uint32_t earlier_size) {
    const EFI_STATUS status = get_fresh_bytes(rng, seed_of(record));
    if (status != EFI_SUCCESS)
        return status;
    record->size = fresh_size + earlier_size;
    if (earlier_size > 0)
        memcpy(seed_of(record) + fresh_size, seed_of(earlier), earlier_size);
    return stub_install_config_table(KELVO_RNG_SEED_TABLE_GUID, record);
}

EFI_STATUS install_new_record(EFI_RNG_PROTOCOL* rng, stub_rng_seed_record* earlier,
                              uint32_t earlier_size) {
    const uint32_t record_size = sizeof(stub_rng_seed_record) + fresh_size + earlier_size;
    stub_rng_seed_record* record = nullptr;
    EFI_STATUS status = stub_allocate_pool(EfiACPIReclaimMemory, record_size, &record);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_WARNING "Failed to allocate memory for RNG seed.\n");
    status = fill_and_install(record, rng, earlier, earlier_size);
    if (status != EFI_SUCCESS) {
        memset(record, 0, record_size);
        stub_free_pool(record);
        stub_print_message(STUB_WARNING "Failed to obtain seed from EFI_RNG_PROTOCOL\n");
    }
    return status;
}

} // namespace

EFI_STATUS stub_install_rng_seed() {
    EFI_RNG_PROTOCOL* rng = nullptr;
    EFI_STATUS status = stub_locate_protocol(EFI_RNG_PROTOCOL_GUID, &rng);
    if (status != EFI_SUCCESS)
        return status;

    auto* earlier =
        static_cast<stub_rng_seed_record*>(stub_find_config_table(KELVO_RNG_SEED_TABLE_GUID));
    const uint32_t earlier_size =
        earlier != nullptr && earlier->size <= largest_earlier_size ? earlier->size : 0;

    status = install_new_record(rng, earlier, earlier_size);
    if (status != EFI_SUCCESS && earlier != nullptr)
        stub_print_message(STUB_WARNING "Retaining bootloader-supplied seed only");
    if (status == EFI_SUCCESS && earlier_size > 0) {
        memset(seed_of(earlier), 0, earlier_size);
        stub_free_pool(earlier);
    }
    return status;
}

EFI_STATUS stub_random_bytes(uint32_t size, uint8_t* buffer) {
    EFI_RNG_PROTOCOL* rng = nullptr;
    const EFI_STATUS status = stub_locate_protocol(EFI_RNG_PROTOCOL_GUID, &rng);
    return status == EFI_SUCCESS ? rng->GetRNG(rng, nullptr, size, buffer) : status;
}
