// The memory map, page allocation and the kernel's place.
#include <gmock/gmock.h>

#include "tests/firmware/firmware.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr uint32_t ram = Firmware::ram_start;
constexpr uint64_t four_gib = uint64_t{1} << 32;

TEST(KernelRegion, IsCutFromTheAllocationAtATwoMiBBoundary) {
    struct Row {
        uint32_t allocation, kernel_base;
        Strings released;
    };
    const Row rows[] = {
        {0x80000000, 0x80000000, {"0x80000000, 3", "0x82003000, 509"}},
        {0x80003000, 0x80000000, {"0x82003000, 512"}},
        {0x80004000, 0x80200000, {"0x80004000, 511", "0x82203000, 1"}},
        {0x801ff000, 0x80200000, {"0x801ff000, 4", "0x82203000, 508"}},
        {0, 0, {"0x0, 3", "0x2003000, 509"}},
    };
    for (const auto& [allocation, kernel_base, released] : rows) {
        Firmware firmware("efi=debug", {free_region(allocation, 40 * MiB)});
        firmware.boot();
        EXPECT_EQ(firmware.run_address, kernel_base + 0x8000);
        EXPECT_EQ(firmware.calls_to("FreePages"), released);
        const std::string notice = "EFI stub: Free memory starts at " + hex(allocation) +
                                   ", setting kernel_base to " + hex(kernel_base) + "\n";
        EXPECT_THAT(firmware.console,
                    HasSubstr("Kernel...\n" + (kernel_base > allocation ? notice : "") +
                              "EFI stub: DEBUG: image addr == " + hex(kernel_base + 0x8000) +
                              ", reserve_addr == " + hex(kernel_base + 0x3000) + "\n"));
    }
}

TEST(KernelRegion, ComesFromTheFirstRegionThatFitsBelowFourGiB) {
    const Region second = free_region(ram, 40 * MiB);
    const std::tuple<const char*, Region, uint32_t> rows[] = {
        {"higher, but first in the map", free_region(0xa0000000, 34 * MiB), 0xa0008000},
        {"a page too small", free_region(0xa0000000, 34 * MiB - page_size), ram + 0x8000},
        {"not free", {MemoryType::boot_services_data, 0xa0000000, 0x10000}, ram + 0x8000},
        {"above 4 GiB", free_region(four_gib + ram + 2 * MiB, 64 * MiB), ram + 0x8000},
        {"across 4 GiB", free_region(four_gib - 32 * MiB, 64 * MiB), ram + 0x8000},
        {"up to 4 GiB", free_region(four_gib - 34 * MiB, 34 * MiB), 0xfde08000},
    };
    for (const auto& [what, first, run_address] : rows) {
        Firmware firmware("", {first, second});
        firmware.boot();
        EXPECT_EQ(firmware.run_address, run_address) << what;
        EXPECT_EQ(firmware.calls_to("AllocatePages").size(), 2U) << what;
    }

    Firmware refusing("", {free_region(0xa0000000, 64 * MiB), second});
    refusing.fail("AllocatePages", Status::not_found);
    refusing.boot();
    EXPECT_EQ(refusing.run_address, ram + 0x8000);
}

TEST(MemoryMap, BufferGrowsUntilEightDescriptorsAreSpare) {
    struct Row {
        uint32_t count, descriptor_size;
        bool reports_size_with_refusal;
        Strings buffer_sizes;
    };
    for (const Row& row : {Row{24, 40, true, {"1280"}},
                           {25, 40, true, {"1280", "1320"}},
                           {20, 48, true, {"1280", "1344"}},
                           {50, 40, true, {"1280", "2320"}},
                           {50, 40, false, {"1280", "2000", "2320"}}}) {
        // With no free region, the image returns after its first read of the map.
        Firmware firmware("",
                          std::vector(row.count, Region{MemoryType::boot_services_data, ram, 1}));
        firmware.descriptor_size = row.descriptor_size;
        firmware.reports_descriptor_size_with_refusal = row.reports_size_with_refusal;
        EXPECT_EQ(firmware.start(), Status::not_found);
        EXPECT_EQ(firmware.calls_to("GetMemoryMap"), row.buffer_sizes);
        EXPECT_EQ(firmware.blocks_held_besides_tables(), 0U);
    }
}

TEST(MemoryMap, ImpossibleDescriptorSizeIsRefused) {
    for (const uint32_t size : {0, 32}) {
        Firmware firmware;
        firmware.descriptor_size = size;
        EXPECT_EQ(firmware.start(), Status::load_error) << size;
        EXPECT_EQ(firmware.blocks_held_besides_tables(), 0U);
    }
}

TEST(Pages, SizesAndLimitsAreRoundedWithoutWrapping) {
    Firmware firmware("", Firmware::default_regions(), image_with_every_routine());
    const uint32_t result = firmware.memory.allocate_pool(MemoryType::loader_data, 4);
    for (const auto& [size, maximum] : {std::pair{1U, 0xffffffffU}, {4097, 0x81000000}})
        EXPECT_EQ(firmware.call("stub_alloc_pages_below", {size, result, maximum}),
                  Status::success);
    for (const auto& [size, maximum] : {std::pair{0xfffff001U, 0xffffffffU}, {1, 0xffe}})
        EXPECT_NE(firmware.call("stub_alloc_pages_below", {size, result, maximum}),
                  Status::success);
    EXPECT_EQ(firmware.machine.read_word(result), 0x80ffe000);
    EXPECT_THAT(
        firmware.calls_to("AllocatePages"),
        ElementsAre("below 0xffffffff, 1", "below 0x80ffffff, 2", "below 0xffffffff, 1048576"));

    EXPECT_ANY_THROW(firmware.call("stub_free_pages", {0xffffffff, 0x80ffe000}));
    EXPECT_THAT(firmware.calls_to("FreePages"), ElementsAre("0x80ffe000, 1048576"));
}

TEST(MoveImage, PrefersTheGivenAddressAndFallsBackToTheLowestFit) {
    struct Row {
        uint32_t image_size, alloc_size, preferred, minimum;
        Status status;
        uint32_t address = 0;
    };
    const Bytes bytes = sample_bytes(5000);
    for (const Row& row : {Row{5000, 8192, ram + MiB, 0, Status::success, ram + MiB},
                           {5000, 8192, 0x1000, ram + 1, Status::success, ram + 64 * KiB},
                           {5000, 8192, 0x1000, ram + 64 * MiB, Status::not_found},
                           {5000, 4096, ram, 0, Status::invalid_parameter},
                           {0, 4096, ram, 0, Status::invalid_parameter}}) {
        Firmware firmware("", Firmware::default_regions(), image_with_every_routine());
        const uint32_t old_address = firmware.memory.place(bytes);
        const uint32_t address = firmware.memory.allocate_pool(MemoryType::loader_data, 4);
        firmware.store(address, le32(old_address));

        EXPECT_EQ(firmware.call("stub_move_image", {address, row.image_size, row.alloc_size,
                                                    row.preferred, 64 * KiB, row.minimum}),
                  row.status);
        const uint32_t new_address = firmware.machine.read_word(address);
        EXPECT_EQ(new_address, row.status == Status::success ? row.address : old_address);
        EXPECT_EQ(firmware.machine.read(new_address, bytes.size()), bytes);
        EXPECT_EQ(firmware.console,
                  row.status != Status::not_found
                      ? ""
                      : "EFI stub: ERROR: Failed to allocate usable memory for kernel.\n");
    }
}

} // namespace
