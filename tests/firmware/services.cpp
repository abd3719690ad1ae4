// The system table and the services behind it, by their offsets in the UEFI standard's records.
#include <stdexcept>

#include "tests/firmware/firmware.h"

namespace {

// A 64-bit argument takes two consecutive words, the low one first. For FreePages these are r0 and
// r1, which puts the page count in a[2].
uint64_t pair_at(const Firmware::Arguments& arguments, size_t index) {
    return uint64_t{arguments[index + 1]} << 32 | arguments[index];
}

} // namespace

uint32_t Firmware::make_system_table() {
    const Bytes output_string = add_service("OutputString", [this](const Arguments& a) {
        console += read_utf16(a[1]);
        // Erases from the whole text each time, so `console` holds no carriage return between
        // calls.
        std::erase(console, '\r');
        return Status::success;
    });
    const Bytes read_key = add_service("ReadKeyStroke", [this](const Arguments& a) {
        // The record has the scan code in its low half and the character in its high half, so this
        // is a space with scan code 0.
        store(a[1], le32(' ' << 16));
        return Status::success;
    });
    // An event is known by its address alone. The text merely gives it a block of its own.
    key_event_ = memory.place("key");

    // merge() leaves an entry behind if its offset is already taken, so the offsets in the three
    // maps must stay distinct.
    std::map<uint32_t, Bytes> boot_services = memory_services();
    boot_services.merge(protocol_services());
    boot_services.merge(event_services());
    // Inner records are placed first because the outer ones hold their addresses. All are blocks
    // of the firmware's own, which the stub may read but not write. The zero at 68 makes room for
    // the pointer to the configuration tables, and for their count before it.
    return memory.place(lay_out({
        {0, "IBI SYST"},
        {36, le32(memory.place(lay_out({{4, read_key}, {8, le32(key_event_)}})))},
        {44, le32(memory.place(lay_out({{4, output_string}})))},
        {56, le32(memory.place(lay_out(runtime_services())))},
        {60, le32(memory.place(lay_out(boot_services)))},
        {68, le32(0)},
    }));
}

std::map<uint32_t, Bytes> Firmware::memory_services() {
    const auto allocate_pages = [this](const Arguments& a) {
        constexpr uint32_t allocate_max_address = 1, allocate_address = 2;
        // a[3] points to a 64-bit address that is read here as the wish or the limit, and
        // overwritten below with the result when the request gave a limit.
        const uint64_t address = read_little_endian(machine.read(a[3], 8), 0, 8);
        note((a[0] == allocate_address ? "at " : "below ") + hex(address) + ", " +
             std::to_string(a[2]));
        // describe() shows every allocated run as loader_data, so pages of another type would be
        // listed wrongly.
        if (static_cast<MemoryType>(a[1]) != MemoryType::loader_data)
            return Status::invalid_parameter;
        if (a[0] != allocate_max_address)
            return memory.allocate_pages_at(address, a[2]) ? Status::success : Status::not_found;
        const std::optional<uint32_t> pages = memory.allocate_pages_below(address, a[2]);
        if (!pages)
            return Status::out_of_resources;
        store(a[3], little_endian(*pages, 8));
        return Status::success;
    };
    const auto free_pages = [this](const Arguments& a) {
        note(hex(pair_at(a, 0)) + ", " + std::to_string(a[2]));
        memory.free_pages(pair_at(a, 0), a[2]);
        return Status::success;
    };
    const auto allocate_pool = [this](const Arguments& a) {
        note(std::to_string(a[1]));
        const uint32_t block = memory.allocate_pool(static_cast<MemoryType>(a[0]), a[1]);
        // Stored on failure too, so the caller's pointer is then 0 and not a leftover.
        store(a[2], le32(block));
        return block != 0 ? Status::success : Status::out_of_resources;
    };
    const auto free_pool = [this](const Arguments& a) {
        note(hex(a[0]));
        memory.free_pool(a[0]);
        return Status::success;
    };
    const auto exit = [this](const Arguments& a) {
        // The key must be the current one. Every allocation or release since GetMemoryMap has
        // raised it, so the stub must then fetch the map again before it retries. A refusal leaves
        // the boot services usable.
        has_exited_ = a[0] == image_handle_ && a[1] == memory.map_key;
        return has_exited_ ? Status::success : Status::invalid_parameter;
    };
    return {
        {32, add_service("AllocatePages", allocate_pages)},
        {36, add_service("FreePages", free_pages)},
        {40, add_service("GetMemoryMap", [this](const Arguments& a) { return get_memory_map(a); })},
        {44, add_service("AllocatePool", allocate_pool)},
        {48, add_service("FreePool", free_pool)},
        {128, add_service("ExitBootServices", exit)},
    };
}

// a[0] points to the buffer's size, a[1] is the buffer, and a[2], a[3] and a[4] receive the key,
// the descriptor size and the descriptor version.
Status Firmware::get_memory_map(const Arguments& a) {
    Bytes map;
    for (const Region& region : memory.describe()) {
        Bytes descriptor = lay_out({{0, le32(static_cast<uint32_t>(region.type))},
                                    {8, little_endian(region.start, 8)},
                                    {24, little_endian(region.pages, 8)},
                                    {32, little_endian(region.attributes, 8)}});
        // The fields end at byte 40, and with the default size of 48 the last 8 bytes are filler.
        // A caller that steps by 40 instead of the reported size soon reads filler as fields.
        descriptor.resize(descriptor_size, '\xee');
        map += descriptor;
    }
    const uint32_t room = machine.read_word(a[0]);
    note(std::to_string(room));
    // Stored before the sizes are compared, so a refused caller learns how much room to allocate.
    store(a[0], le32(map.size()));
    // With the flag off, a refusal leaves the caller's descriptor size untouched, so a stub that
    // relies on it at that point is found out.
    if (map.size() <= room || reports_descriptor_size_with_refusal)
        store(a[3], le32(descriptor_size));
    if (map.size() > room)
        return Status::buffer_too_small;
    // Checks all the room that the caller claims, not just the part the map fills. Claiming more
    // than it owns throws even when the map is short.
    check_access(a[1], room, true);
    store(a[1], map);
    store(a[2], le32(memory.map_key));
    store(a[4], le32(1));
    return Status::success;
}

// Handles come in ascending order, so front() in the services below is the lowest one with the
// protocol.
std::vector<uint32_t> Firmware::handles_with(const Bytes& protocol) const {
    std::vector<uint32_t> found;
    for (const auto& [handle, protocols] : handles) {
        if (protocols.contains(protocol))
            found.push_back(handle);
    }
    return found;
}

std::map<uint32_t, Bytes> Firmware::protocol_services() {
    const auto handle_protocol = [this](const Arguments& a) {
        if (!handles.contains(a[0]) || !handles.at(a[0]).contains(read_guid(a[1])))
            return Status::unsupported;
        store(a[2], le32(handles.at(a[0]).at(read_guid(a[1]))));
        return Status::success;
    };
    const auto locate_handle = [this](const Arguments& a) {
        constexpr uint32_t by_protocol = 2;
        Bytes found;
        for (const uint32_t handle : handles_with(read_guid(a[1])))
            found += le32(handle);
        if (a[0] != by_protocol || found.empty())
            return Status::not_found;
        // Sizes are in bytes, four for each handle: two handles need 8. The needed size is stored
        // even when the buffer is refused.
        const uint32_t room = machine.read_word(a[3]);
        store(a[3], le32(found.size()));
        if (room < found.size())
            return Status::buffer_too_small;
        store(a[4], found);
        return Status::success;
    };
    // The only device path that this firmware knows is that of the initial RAM disk.
    const auto locate_device_path = [this](const Arguments& a) {
        // A node is a 4-byte header and here a GUID, 20 bytes together. The header's own length
        // field counts both, so it must match this size.
        const Bytes vendor_node = le32(0x00140304) + guid::initrd_media;
        const uint32_t path = machine.read_word(a[1]);
        const std::vector<uint32_t> found = handles_with(read_guid(a[0]));
        if (found.empty() || machine.read(path, vendor_node.size()) != vendor_node)
            return Status::not_found;
        // The caller's path pointer moves past the matched node, to what remains of the path.
        store(a[1], le32(path + vendor_node.size()));
        store(a[2], le32(found.front()));
        return Status::success;
    };
    const auto install_table = [this](const Arguments& a) {
        // A null table withdraws the one installed under this GUID. Withdrawing what was never
        // installed throws, since it means the stub has lost track.
        if (a[1] != 0)
            tables[read_guid(a[0])] = a[1];
        else if (tables.erase(read_guid(a[0])) == 0)
            throw std::runtime_error("withdrawing a table that is not installed");
        publish_tables();
        return Status::success;
    };
    const auto disconnect = [this](const Arguments& a) {
        note(hex(a[0]));
        // Stands for the memory that a driver may allocate or free as it lets go of a device: a
        // key fetched before this call no longer permits the exit.
        ++memory.map_key;
        return Status::success;
    };
    const auto locate_protocol = [this](const Arguments& a) {
        const std::vector<uint32_t> found = handles_with(read_guid(a[0]));
        if (found.empty())
            return Status::not_found;
        // The registration key in a[1] is ignored.
        store(a[2], le32(handles.at(found.front()).at(read_guid(a[0]))));
        return Status::success;
    };
    return {
        {88, add_service("HandleProtocol", handle_protocol)},
        {100, add_service("LocateHandle", locate_handle)},
        {104, add_service("LocateDevicePath", locate_device_path)},
        {108, add_service("InstallConfigurationTable", install_table)},
        {148, add_service("DisconnectController", disconnect)},
        {172, add_service("LocateProtocol", locate_protocol)},
    };
}

std::map<uint32_t, Bytes> Firmware::event_services() {
    const auto create_event = [this](const Arguments& a) {
        constexpr uint32_t timer = 0x80000000;
        // Accepts a bare timer only. Any further flag, such as one for a notification function,
        // makes the value differ and is refused.
        if (a[0] != timer)
            return Status::invalid_parameter;
        // Pool addresses are never used twice, so a closed event cannot be mistaken for a later
        // one.
        const uint32_t event = memory.place("timer");
        open_objects.insert(event);
        store(a[4], le32(event));
        return Status::success;
    };
    // The trigger time is 64 bits wide and so starts at an even register: r2 and r3, with the type
    // in r1. It is noted for the tests, and no clock runs.
    const auto set_timer = [this](const Arguments& a) {
        note("type " + std::to_string(a[1]) + ", " + std::to_string(pair_at(a, 2)));
        return open_objects.contains(a[0]) ? Status::success : Status::invalid_parameter;
    };
    const auto wait_for_event = [this](const Arguments& a) {
        for (uint32_t index = 0; index < a[0]; ++index) {
            const uint32_t event = machine.read_word(a[1] + 4 * index);
            // With a key pressed, only the key event counts. Otherwise the first open event in the
            // caller's list is taken as fired at once, so a test never waits for real time.
            if (key_is_pressed ? event == key_event_ : open_objects.contains(event)) {
                store(a[2], le32(index));
                return Status::success;
            }
        }
        // Real firmware would hang here; a throw ends the test instead.
        throw std::runtime_error("waiting for events that never come");
    };
    const auto close_event = [this](const Arguments& a) {
        close(a[0]);
        return Status::success;
    };
    const auto stall = [this](const Arguments& a) {
        note(std::to_string(a[0]));
        return Status::success;
    };
    return {
        {52, add_service("CreateEvent", create_event)},
        {56, add_service("SetTimer", set_timer)},
        {60, add_service("WaitForEvent", wait_for_event)},
        {68, add_service("CloseEvent", close_event)},
        {136, add_service("Stall", stall)},
    };
}

std::map<uint32_t, Bytes> Firmware::runtime_services() {
    const auto set_virtual_address_map = [this](const Arguments& a) {
        // The call belongs after the exit, and the descriptor size and version must be those that
        // GetMemoryMap reported, 1 being the version it stores.
        if (!has_exited_ || a[1] != descriptor_size || a[2] != 1)
            throw std::runtime_error("SetVirtualAddressMap is called wrongly");
        // Reading goes through the machine, which is not bound by the stub's rights, so the range
        // is checked first.
        check_access(a[3], a[0], false);
        virtual_map = machine.read(a[3], a[0]);
        return Status::success;
    };
    const auto get_variable = [this](const Arguments& a) {
        note(read_utf16(a[0]));
        const auto found = variables.find({read_guid(a[1]), read_utf16(a[0])});
        if (found == variables.end())
            return Status::not_found;
        const auto& [value, attributes] = found->second;
        const uint32_t room = machine.read_word(a[3]);
        // The true size is stored before the check, so a caller can ask with a size of 0 and come
        // back with enough room.
        store(a[3], le32(value.size()));
        if (room < value.size())
            return Status::buffer_too_small;
        // The attributes are optional: a null pointer means that the caller does not want them.
        if (a[2] != 0)
            store(a[2], le32(attributes));
        store(a[4], value);
        return Status::success;
    };
    return {
        {40, add_service("SetVirtualAddressMap", set_virtual_address_map)},
        {48, add_service("GetVariable", get_variable)},
    };
}
