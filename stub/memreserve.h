// The head of a list in which the kernel can enter memory that a later kernel must leave alone.
#pragma once

#include "stub/uefi/base.h"

// The configuration table. All zeros is an empty list.
struct stub_memreserve_record {
    uint32_t capacity; // entries after this header
    uint32_t count;    // entries in use
    uint64_t next;     // the physical address of a further record, or 0
};
static_assert(sizeof(stub_memreserve_record) == 16);
static_assert(offsetof(stub_memreserve_record, next) == 8);

// A failure is reported, and costs only the table.
void stub_install_memreserve_table();
