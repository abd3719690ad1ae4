// Pages of EfiLoaderData. Sizes are in bytes, and stand for the whole pages that cover them.
#pragma once

#include "stub/uefi/memory.h"

constexpr uint32_t stub_no_address_limit = UINT32_MAX;
constexpr uint64_t stub_end_of_address_space = uint64_t{1} << 32;

constexpr uint32_t stub_page_count(uint32_t size) {
    return size == 0 ? 0 : (size - 1) / EFI_PAGE_SIZE + 1;
}

// `alignment` is a power of two.
constexpr uint64_t stub_align_up(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// Pages whose last byte lies at or below `maximum`. `*address` changes on success only.
[[nodiscard]] EFI_STATUS stub_alloc_pages_below(uint32_t size, uint32_t* address, uint32_t maximum);

[[nodiscard]] EFI_STATUS stub_alloc_pages_at(uint32_t size, uint32_t address);

// A size of 0 makes no call.
void stub_free_pages(uint32_t size, uint32_t address);
