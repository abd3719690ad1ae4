// The main flow on the simulated firmware, and every failure in it.
#include <gmock/gmock.h>

#include "tests/firmware/devices.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string every_option = "dtb=a.dtb dtb=b.dtb efi=disable_early_pci_dma video=efifb:";

void add_every_device(Firmware& firmware) {
    const Bytes tree = make_devicetree({{"/", {{"padding", Bytes(4200, 'p')}}}});
    add_volume(firmware, {{"a.dtb", {tree.substr(0, 1500)}}, {"b.dtb", {tree.substr(1500)}}});
    add_initrd(firmware, {sample_bytes(5000)});
    add_display(firmware, {{{640, 480}, {800, 600}}});
    add_rng(firmware);
    add_tpm(firmware, {2, spec_id_event() + agile_event("event"), spec_id_event().size()});
    add_pci_device(firmware, 0, 0x0604, 0x7);
    add_pci_device(firmware, 1, 0x0200, 0x7);
    firmware.variables[{guid::global_variable, "SecureBoot"}] = {Bytes(1, '\0')};
    firmware.tables[guid::seed] = firmware.memory.place(le32(0));
}

TEST(MainFlow, BareFirmwareBootsWithAnEmptyTree) {
    Firmware firmware;
    firmware.boot();
    EXPECT_EQ(firmware.console, "EFI stub: Entering in SVC mode with MMU enabled\n"
                                "EFI stub: Booting Kelvo Kernel...\n"
                                "EFI stub: Generating empty DTB\n"
                                "EFI stub: Exiting boot services...\n");
    EXPECT_EQ(read_properties(firmware.devicetree, "/"),
              (Properties{{"#address-cells", cells({2})}, {"#size-cells", cells({2})}}));
    EXPECT_EQ(firmware.chosen().size(), 5U) << "only the system table and the memory map";
    EXPECT_EQ(firmware.table(guid::memreserve), Bytes(16, '\0'));
    EXPECT_EQ(firmware.tables.size(), 2U) << "the reservations and the CPU mode";
}

TEST(MainFlow, StepsRunInOrderAndUseTheRightMemoryTypes) {
    Firmware firmware("quiet " + every_option + "auto");
    add_every_device(firmware);
    firmware.boot();
    EXPECT_EQ(firmware.console, "EFI stub: Entering in SVC mode with MMU enabled\n");

    auto position = firmware.calls.begin();
    for (const std::string step :
         {"SetMode", "AllocatePages(at", "GetEventLog", "GetVariable", "Open", "LoadFile", "GetRNG",
          "Pci.Write", "GetMemoryMap", "ExitBootServices", "SetVirtualAddressMap"}) {
        position = std::find_if(position, firmware.calls.end(),
                                [&](const std::string& call) { return call.starts_with(step); });
        ASSERT_NE(position, firmware.calls.end()) << step;
    }
    const std::map<uint32_t, MemoryType> special = {
        {firmware.tables.at(guid::framebuffer), MemoryType::runtime_services_data},
        {firmware.tables.at(guid::seed), MemoryType::acpi_reclaim}};
    for (const auto& [address, block] : firmware.memory.blocks())
        EXPECT_TRUE(block.is_firmwares_own ||
                    block.type == (special.contains(address) ? special.at(address)
                                                             : MemoryType::loader_data));
}

TEST(MainFlow, WrongSignatureReturnsWithoutACall) {
    Firmware firmware;
    firmware.machine.write(firmware.system_table, "IBI SYSU");
    EXPECT_EQ(firmware.start(), Status::invalid_parameter);
    EXPECT_THAT(firmware.calls, IsEmpty());
}

TEST(MainFlow, FailureReleasesInReverseOrder) {
    Firmware firmware(every_option);
    add_every_device(firmware);
    firmware.fail("ExitBootServices", Status::device_error);
    EXPECT_EQ(firmware.start(), Status::load_error);

    std::erase(firmware.calls, "OutputString()");
    using testing::MatchesRegex;
    EXPECT_THAT(Strings(firmware.calls.end() - 8, firmware.calls.end()),
                ElementsAre(MatchesRegex("FreePages.*, 512."), // the new devicetree
                            MatchesRegex("FreePool.*"),        // the runtime list
                            MatchesRegex("FreePages.*, 2."),   // the initrd
                            "FreePages(0x83ffd000, 2)",        // the files
                            "FreePages(0x80003000, 8192)",     // the kernel's region
                            "InstallConfigurationTable()",
                            MatchesRegex("FreePool.*"),   // framebuffer
                            MatchesRegex("FreePool.*"))); // the command line
}

// What each run of the sweep reported, and how it ended.
std::string run_with_failing_call(const std::string& options, size_t index) {
    Firmware firmware(options);
    add_every_device(firmware);
    firmware.before_call = [&](const std::string&) {
        return firmware.calls.size() == index + 1 ? Status::device_error : Status::success;
    };
    const Status status = firmware.start();
    const std::string& failed = firmware.calls.at(index);
    SCOPED_TRACE("call " + std::to_string(index) + ", " + failed + "\n" + firmware.console);

    EXPECT_THAT(firmware.open_objects, IsEmpty());
    if (status == Status::success) {
        // The command line, the two maps, and a reservation record that was not installed.
        const bool has_loose_record =
            firmware.console.find("install memreserve") != std::string::npos;
        EXPECT_EQ(firmware.blocks_held_besides_tables(), has_loose_record ? 4U : 3U);
        // The kernel's region, the new devicetree, the files and the initrd.
        const bool has_files = read_properties(firmware.devicetree, "/").contains("padding");
        const bool has_initrd = firmware.chosen().contains("kelvo,initrd-start");
        EXPECT_EQ(firmware.memory.pages().size(), 2U + has_files + has_initrd);
    } else {
        EXPECT_EQ(firmware.blocks_held_besides_tables(), failed == "ExitBootServices()" ? 1U : 0U);
        EXPECT_THAT(firmware.memory.pages(), IsEmpty());
        EXPECT_FALSE(firmware.tables.contains(guid::framebuffer));
    }

    std::string outcome;
    for (const std::string& message : firmware.errors())
        outcome += message + " | ";
    return outcome + (status == Status::success ? "kernel" : hex(static_cast<uint32_t>(status)));
}

TEST(MainFlow, EveryFailingCallEndsInAKernelOrACleanReturn) {
    std::set<std::string> outcomes;
    for (const std::string video : {"mode=1", "list"}) {
        Firmware unharmed(every_option + video);
        add_every_device(unharmed);
        unharmed.boot();
        for (size_t index = 0; index < unharmed.calls.size(); ++index)
            outcomes.insert(run_with_failing_call(every_option + video, index));
    }

    const std::string its_status = " | 0x80000007";
    const std::string no_region = "ERROR: Unable to allocate memory for uncompressed kernel. | "
                                  "ERROR: Failed to relocate kernel";
    const std::string no_tree = " | ERROR: Failed to load device tree!" + its_status;
    const std::string no_files = " | ERROR: Ignoring DTB from command line. | kernel";
    const std::string no_exit = " | ERROR: Failed to update FDT and exit boot services";
    const std::string old_seed = " | WARNING: Retaining bootloader-supplied seed only | kernel";
    const Strings expected = {
        "kernel",
        "ERROR: allocate_pool() failed" + its_status,
        "ERROR: install_configuration_table() failed" + its_status,
        "ERROR: Failed to get loaded image protocol" + its_status,
        "ERROR: getting command line via LOADED_IMAGE_PROTOCOL | 0x80000009",
        "ERROR: Failed to parse options" + its_status,
        "ERROR: Couldn't get mode information | kernel",
        "ERROR: Failed to set requested mode | kernel",
        "ERROR: Unable to read key, continuing in 10 seconds | kernel",
        no_region + its_status,
        no_region + " | 0x8000000e",
        "ERROR: Unable to allocate memory for event log | kernel",
        "ERROR: Failed to handle fs_proto" + no_tree,
        "ERROR: Failed to open volume" + no_tree,
        "ERROR: Failed to open file: a.dtb" + no_tree,
        "ERROR: Failed to open file: b.dtb" + no_tree,
        "ERROR: Failed to get file info" + no_tree,
        "ERROR: Failed to allocate memory for files" + no_tree,
        "ERROR: Failed to read file" + no_tree,
        "ERROR: Could not determine UEFI Secure Boot status." + no_files,
        "ERROR: Failed to load initrd! | kernel",
        "WARNING: Failed to allocate memory for RNG seed." + old_seed,
        "WARNING: Failed to obtain seed from EFI_RNG_PROTOCOL" + old_seed,
        "ERROR: Failed to allocate memreserve entry! | kernel",
        "ERROR: Failed to install memreserve config table! | kernel",
        "ERROR: Unable to retrieve UEFI memory map." + no_exit + its_status,
        "ERROR: Unable to allocate memory for new device tree." + no_exit + " | 0x80000001",
        "ERROR: Failed to locate PCI I/O handles' | kernel",
        "ERROR: Failed to allocate memory for 'pci_handle' | kernel",
        "ERROR: Failed to disable PCI busmastering | kernel",
        "ERROR: Exit boot services failed." + no_exit + " | 0x80000001",
    };
    EXPECT_THAT(outcomes, testing::UnorderedElementsAreArray(expected));
}

} // namespace
