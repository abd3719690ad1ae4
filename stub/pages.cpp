#include "stub/pages.h"

#include "stub/firmware.h"

EFI_STATUS stub_alloc_pages_below(uint32_t size, uint32_t* address, uint32_t maximum) {
    if (maximum < EFI_PAGE_SIZE - 1)
        return EFI_NOT_FOUND; // the rounding below would wrap to no limit at all

    const uint32_t last_byte_of_last_page = ((maximum + 1) & ~(EFI_PAGE_SIZE - 1)) - 1;
    EFI_PHYSICAL_ADDRESS memory = last_byte_of_last_page;
    const EFI_STATUS status = stub_boot_services()->AllocatePages(AllocateMaxAddress, EfiLoaderData,
                                                                  stub_page_count(size), &memory);
    if (status == EFI_SUCCESS)
        *address = static_cast<uint32_t>(memory);
    return status;
}

EFI_STATUS stub_alloc_pages_at(uint32_t size, uint32_t address) {
    EFI_PHYSICAL_ADDRESS memory = address;
    return stub_boot_services()->AllocatePages(AllocateAddress, EfiLoaderData,
                                               stub_page_count(size), &memory);
}

void stub_free_pages(uint32_t size, uint32_t address) {
    if (size != 0)
        stub_boot_services()->FreePages(address, stub_page_count(size));
}
