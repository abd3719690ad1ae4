#include "stub/memory_map.h"

#include "stub/firmware.h"

namespace {

constexpr UINTN first_guess_descriptors = 32;
constexpr UINTN spare_descriptors = 8;

EFI_STATUS read_map(const stub_memory_map_refs* refs, EFI_MEMORY_DESCRIPTOR* buffer) {
    UINTN key = 0;
    uint32_t version = 0;
    *refs->map_size = *refs->buff_size;
    *refs->desc_size = 0;
    const EFI_STATUS status =
        stub_boot_services()->GetMemoryMap(refs->map_size, buffer, &key, refs->desc_size, &version);
    if (status != EFI_SUCCESS)
        return status;

    // Nothing can walk such a map, and a size of 0 would be divided by.
    if (*refs->desc_size < sizeof(EFI_MEMORY_DESCRIPTOR))
        return EFI_LOAD_ERROR;
    if (refs->key != nullptr)
        *refs->key = key;
    if (refs->desc_ver != nullptr)
        *refs->desc_ver = version;
    return EFI_SUCCESS;
}

bool has_spare_room(const stub_memory_map_refs* refs) {
    return (*refs->buff_size - *refs->map_size) / *refs->desc_size >= spare_descriptors;
}

} // namespace

EFI_STATUS stub_fetch_memory_map(const stub_memory_map_refs* refs) {
    *refs->buff_size = first_guess_descriptors * sizeof(EFI_MEMORY_DESCRIPTOR);
    for (;;) {
        EFI_MEMORY_DESCRIPTOR* buffer = nullptr;
        EFI_STATUS status = stub_allocate_pool(EfiLoaderData, *refs->buff_size, &buffer);
        if (status != EFI_SUCCESS)
            return status;

        status = read_map(refs, buffer);
        if (status == EFI_SUCCESS && has_spare_room(refs)) {
            *refs->map = buffer;
            return EFI_SUCCESS;
        }
        stub_free_pool(buffer);
        if (status != EFI_SUCCESS && status != EFI_BUFFER_TOO_SMALL)
            return status;

        // Some firmware reports no descriptor size with a refusal. That costs one more round.
        *refs->buff_size = *refs->map_size + spare_descriptors * *refs->desc_size;
    }
}

EFI_STATUS stub_refetch_memory_map(const stub_memory_map_refs* refs) {
    return read_map(refs, *refs->map);
}
