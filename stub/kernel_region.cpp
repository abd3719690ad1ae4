#include "stub/kernel_region.h"

#include <string.h>

#include "kelvo/layout.h"
#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/memory_map.h"
#include "stub/pages.h"

namespace {

// The kernel builds its first page tables in the 20 KiB below its run address, and leaves the
// memory between its base and those alone.
constexpr uint32_t unused_above_base = BOOT_KERNEL_TEXT_OFFSET - 0x5000;
constexpr uint32_t region_size = 0x2000000;
constexpr uint32_t allocation_size = region_size + BOOT_KERNEL_ALIGNMENT;
static_assert(unused_above_base + region_size - BOOT_KERNEL_TEXT_OFFSET == BOOT_KERNEL_MAX_SIZE);

// Where in the region the pages would go. False when it is not free, or they do not fit.
bool find_place(const EFI_MEMORY_DESCRIPTOR& region, uint32_t size, uint32_t alignment,
                uint32_t minimum, uint32_t* place) {
    if (region.Type != EfiConventionalMemory || region.PhysicalStart >= stub_end_of_address_space)
        return false;
    const uint64_t start =
        stub_align_up(region.PhysicalStart > minimum ? region.PhysicalStart : minimum, alignment);
    const uint64_t end = start + stub_align_up(size, EFI_PAGE_SIZE);
    *place = static_cast<uint32_t>(start);
    return start < stub_end_of_address_space && end <= stub_end_of_address_space &&
           end <= region.PhysicalStart + region.NumberOfPages * EFI_PAGE_SIZE;
}

uint32_t choose_kernel_base(uint32_t allocation) {
    const uint32_t past_boundary = allocation % BOOT_KERNEL_ALIGNMENT;
    const uint32_t boundary = allocation - past_boundary;
    if (past_boundary <= unused_above_base)
        return boundary;

    const uint32_t kernel_base = boundary + BOOT_KERNEL_ALIGNMENT;
    stub_print_message(STUB_INFO "Free memory starts at 0x%lx, setting kernel_base to 0x%lx\n",
                       allocation, kernel_base);
    return kernel_base;
}

} // namespace

EFI_STATUS stub_alloc_lowest_fit(uint32_t size, uint32_t alignment, uint32_t* address,
                                 uint32_t minimum) {
    EFI_MEMORY_DESCRIPTOR* map = nullptr;
    UINTN map_size = 0;
    UINTN desc_size = 0;
    UINTN buff_size = 0;
    const stub_memory_map_refs refs = {&map, &map_size, &desc_size, nullptr, nullptr, &buff_size};
    EFI_STATUS status = stub_fetch_memory_map(&refs);
    if (status != EFI_SUCCESS)
        return status;

    if (alignment < EFI_PAGE_SIZE)
        alignment = EFI_PAGE_SIZE;
    status = EFI_NOT_FOUND;
    for (UINTN i = 0; i < map_size / desc_size; ++i) {
        uint32_t place = 0;
        if (find_place(*stub_descriptor_at(map, i * desc_size), size, alignment, minimum, &place) &&
            stub_alloc_pages_at(size, place) == EFI_SUCCESS) {
            *address = place;
            status = EFI_SUCCESS;
            break;
        }
    }
    stub_free_pool(map);
    return status;
}

EFI_STATUS stub_reserve_kernel_region(uint32_t* image_addr, uint32_t* image_size,
                                      uint32_t* reserve_addr, uint32_t* reserve_size) {
    uint32_t allocation = 0;
    const EFI_STATUS status = stub_alloc_lowest_fit(allocation_size, EFI_PAGE_SIZE, &allocation, 0);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Unable to allocate memory for uncompressed kernel.\n");

    const uint32_t kernel_base = choose_kernel_base(allocation);
    const uint32_t region = kernel_base + unused_above_base;
    const uint32_t surplus_below = region - allocation;
    stub_free_pages(surplus_below, allocation);
    stub_free_pages(allocation_size - surplus_below - region_size, region + region_size);

    *image_addr = kernel_base + BOOT_KERNEL_TEXT_OFFSET;
    *image_size = 0;
    *reserve_addr = region;
    *reserve_size = region_size;
    stub_print_message(STUB_DEBUG "image addr == 0x%lx, reserve_addr == 0x%lx\n", *image_addr,
                       *reserve_addr);
    return EFI_SUCCESS;
}

EFI_STATUS stub_move_image(uint32_t* image_addr, uint32_t image_size, uint32_t alloc_size,
                           uint32_t preferred_addr, uint32_t alignment, uint32_t minimum) {
    if (image_addr == nullptr || image_size == 0 || image_size > alloc_size)
        return EFI_INVALID_PARAMETER;

    uint32_t new_addr = preferred_addr;
    EFI_STATUS status = stub_alloc_pages_at(alloc_size, new_addr);
    if (status != EFI_SUCCESS)
        status = stub_alloc_lowest_fit(alloc_size, alignment, &new_addr, minimum);
    if (status != EFI_SUCCESS)
        return stub_fail(status, STUB_ERROR "Failed to allocate usable memory for kernel.\n");
    memcpy(reinterpret_cast<void*>(new_addr), reinterpret_cast<void*>(*image_addr), image_size);
    *image_addr = new_addr;
    return EFI_SUCCESS;
}
