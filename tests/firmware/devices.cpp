/*
 * Builds UEFI protocols from C++ functions and installs them in the simulated firmware. Each
 * protocol is a record in the machine's memory whose function pointers come from add_service, laid
 * out at the offsets of 32-bit UEFI. When the image calls one, the lambda behind it receives the
 * raw argument words and hands results back through firmware.store, which checks the destination.
 * The lambdas copy their test data but refer to the Firmware itself, so that object must stay
 * where it is for as long as they can be called.
 */
#include "tests/firmware/devices.h"

#include <memory>

namespace {

using Arguments = Firmware::Arguments;

// Gives each protocol a handle of its own. Members that are left out between two offsets read as
// 0.
uint32_t add_protocol(Firmware& firmware, const Bytes& guid,
                      const std::map<uint32_t, Bytes>& members) {
    return firmware.add_handle({{guid, firmware.memory.place(lay_out(members))}});
}

uint32_t open_object(Firmware& firmware, std::map<uint32_t, Bytes> members) {
    // Close follows the 8-byte revision and the pointer to Open. Its first argument is the
    // object's own address, the same value that is entered in open_objects below.
    members[12] = firmware.add_service("Close", [&firmware](const Arguments& a) {
        firmware.close(a[0]);
        return Status::success;
    });
    const uint32_t object = firmware.memory.place(lay_out(members));
    firmware.open_objects.insert(object);
    return object;
}

uint32_t open_file(Firmware& firmware, const File& file) {
    // The unread bytes are held through a shared pointer because a lambda's plain captures are
    // const, and because copies of the lambda must share one reading position.
    const auto read = [&firmware,
                       unread = std::make_shared<Bytes>(file.bytes)](const Arguments& a) {
        // A caller has to loop: a file of 2,500 bytes read with a large buffer arrives as 1,000,
        // 1,000 and 500 bytes. The next call succeeds with 0 bytes, which marks the end of the
        // file.
        const Bytes piece = unread->substr(0, std::min(firmware.machine.read_word(a[1]), 1000U));
        unread->erase(0, piece.size());
        firmware.store(a[1], le32(piece.size()));
        firmware.store(a[2], piece);
        return Status::success;
    };
    const auto get_info = [&firmware, file](const Arguments& a) {
        if (firmware.read_guid(a[1]) != guid::file_info)
            return Status::unsupported;
        // The file size is a 64-bit field at offset 8. It can differ from what Read delivers if
        // the test claims another size.
        Bytes info =
            lay_out({{8, little_endian(file.claimed_size.value_or(file.bytes.size()), 8)}});
        // Fills the caller's whole buffer with 0xee after the size. Fields that the image should
        // not rely on hold junk, and a buffer size larger than the real buffer is caught by store.
        info.resize(firmware.machine.read_word(a[2]), '\xee');
        firmware.store(a[3], info);
        return Status::success;
    };
    return open_object(firmware, {{20, firmware.add_service("Read", read)},
                                  {36, firmware.add_service("GetInfo", get_info)}});
}

// Nine words: a version of 0, the width, the height, the format, four colour masks and the pixels
// per line.
Bytes mode_information(const GraphicsMode& mode) {
    Bytes info = le32(0) + le32(mode.width) + le32(mode.height) + le32(mode.format);
    for (const uint32_t mask : mode.masks)
        info += le32(mask);
    return info + le32(mode.pixels_per_line);
}

} // namespace

void add_volume(Firmware& firmware, const std::map<std::string, File>& files) {
    const Bytes open = firmware.add_service("Open", [&firmware, files](const Arguments& a) {
        const std::string name = firmware.read_utf16(a[2]);
        // Noted before the checks, so that attempts to open a missing file also show up in calls.
        firmware.note(name);
        // The mode and the attributes are 64-bit arguments and take an aligned pair of words each,
        // so a[3] is padding. Read mode is a[4] = 1 with a[5] = 0.
        const bool for_reading = a[4] == 1 && a[5] == 0 && a[6] == 0 && a[7] == 0;
        if (!for_reading || !files.contains(name))
            return Status::not_found;
        firmware.store(a[1], le32(open_file(firmware, files.at(name))));
        return Status::success;
    });
    const Bytes open_volume =
        firmware.add_service("OpenVolume", [&firmware, open](const Arguments& a) {
            // Each call opens a new root object, which the image must close just like a file.
            firmware.store(a[1], le32(open_object(firmware, {{8, open}})));
            return Status::success;
        });
    const uint32_t device = add_protocol(firmware, guid::file_system, {{8, open_volume}});
    // Offset 12 of the loaded-image record is the device handle, through which the image finds its
    // volume.
    firmware.machine.write(firmware.loaded_image + 12, le32(device));
}

void add_initrd(Firmware& firmware, const File& disk) {
    const auto load_file = [&firmware, disk](const Arguments& a) {
        constexpr uint32_t end_of_path = 0x0004ff7f;
        // The word is the bytes 7f ff 04 00, the node that ends a device path. The caller must
        // have advanced past the rest of the path and must pass a boot policy of false.
        if (firmware.machine.read_word(a[1]) != end_of_path || a[2] != 0)
            return Status::invalid_parameter;
        if (a[4] == 0) {
            firmware.store(a[3], le32(disk.claimed_size.value_or(disk.bytes.size())));
            return Status::buffer_too_small;
        }
        // Delivers no more than the caller has room for. With a claimed size of 100 and 150 real
        // bytes, 100 are copied and 150 are reported, so the image can notice the mismatch.
        firmware.store(a[4], disk.bytes.substr(0, firmware.machine.read_word(a[3])));
        firmware.store(a[3], le32(disk.bytes.size()));
        return Status::success;
    };
    add_protocol(firmware, guid::load_file2, {{0, firmware.add_service("LoadFile", load_file)}});
}

void add_rng(Firmware& firmware, bool has_raw_algorithm) {
    const auto get_rng = [&firmware, has_raw_algorithm](const Arguments& a) {
        // A null algorithm pointer asks for the default algorithm, which is available in either
        // case.
        if (a[1] != 0 && (!has_raw_algorithm || firmware.read_guid(a[1]) != guid::rng_raw))
            return Status::unsupported;
        firmware.store(a[3], Bytes(a[2], a[1] != 0 ? 'r' : 'd'));
        return Status::success;
    };
    add_protocol(firmware, guid::rng, {{4, firmware.add_service("GetRNG", get_rng)}});
}

void add_tpm(Firmware& firmware, const TpmLog& log) {
    // At an odd address, since nothing in a log need be aligned.
    const uint32_t location = firmware.memory.place("?" + log.bytes) + 1;
    const auto get_event_log = [&firmware, log, location](const Arguments& a) {
        const bool has_log = a[1] == log.format;
        const bool has_entry = has_log && log.last_entry_offset;
        firmware.store(a[2], little_endian(has_log ? location : 0, 8));
        // The offset may be negative: the unsigned sum wraps, so -4 gives the address 4 bytes
        // before the log. An offset of 0 still counts as an entry, because only the presence of
        // the optional is tested.
        firmware.store(a[3], little_endian(has_entry ? location + *log.last_entry_offset : 0, 8));
        firmware.store(a[4], "\1");
        return Status::success;
    };
    add_protocol(firmware, guid::tcg2, {{4, firmware.add_service("GetEventLog", get_event_log)}});
}

Bytes spec_id_event() {
    // After the count, each word holds the algorithm's number in its low half and the digest size
    // in its high half: 20 bytes for 0x0004 and 32 for 0x000b. The closing zero is the length of
    // the vendor data.
    const Bytes algorithms = le32(2) + le32(20 << 16 | 0x0004) + le32(32 << 16 | 0x000b);
    // The event's size of 37 is made up of 16 bytes of signature, 8 of platform class and
    // versions, 12 for the algorithms and 1 for the vendor length.
    return lay_out(
        {{4, le32(3)}, {28, le32(37)}, {32, "Spec ID Event03"}, {56, algorithms + '\0'}});
}

Bytes agile_event(const Bytes& data, uint32_t type, uint16_t second_algorithm) {
    // The event takes 72 bytes plus its data. A second algorithm other than 0x000b is not listed
    // by spec_id_event, so a reader cannot look up its digest size.
    return le32(7) + le32(type) + le32(2) + little_endian(0x0004, 2) + Bytes(20, '1') +
           little_endian(second_algorithm, 2) + Bytes(32, '2') + le32(data.size()) + data;
}

void add_display(Firmware& firmware, const Display& display) {
    const uint32_t mode_record = firmware.memory.place(
        lay_out({{0, le32(display.modes.size())}, {16, little_endian(display.framebuffer, 8)}}));
    // Places a new information block for each mode and updates the number and the pointer
    // together. A pointer the image kept from before still shows the old mode. A mode number out
    // of range throws from at().
    const auto enter_mode = [&firmware, display, mode_record](uint32_t mode) {
        const uint32_t info = firmware.memory.place(mode_information(display.modes.at(mode)));
        firmware.machine.write(mode_record + 4, le32(mode) + le32(info));
    };
    enter_mode(display.current);

    const auto query_mode = [&firmware, display](const Arguments& a) {
        if (!display.modes.at(a[1]).can_be_queried)
            return Status::device_error;
        const Bytes info = mode_information(display.modes.at(a[1]));
        // The block comes from the pool and belongs to the caller, who has to free it.
        const uint32_t block =
            firmware.memory.allocate_pool(MemoryType::boot_services_data, info.size());
        firmware.store(block, info);
        firmware.store(a[2], le32(info.size()));
        firmware.store(a[3], le32(block));
        return Status::success;
    };
    const auto set_mode = [&firmware, enter_mode](const Arguments& a) {
        firmware.note(std::to_string(a[1]));
        enter_mode(a[1]);
        return Status::success;
    };
    const uint32_t handle = add_protocol(firmware, guid::graphics_output,
                                         {{0, firmware.add_service("QueryMode", query_mode)},
                                          {4, firmware.add_service("SetMode", set_mode)},
                                          {12, le32(mode_record)}});
    // Only the presence of this protocol on the display's handle matters, so its interface is
    // null.
    if (display.carries_console)
        firmware.handles[handle][guid::console_marker] = 0;
}

uint32_t add_pci_device(Firmware& firmware, uint32_t bus, uint16_t device_class, uint16_t command) {
    const Bytes header =
        lay_out({{0x04, little_endian(command, 2)}, {0x0a, little_endian(device_class, 2)}});
    const auto read = [&firmware, header](const Arguments& a) {
        // The width is a power of two: width 1 and count 2 give 2 << 1 = 4 bytes.
        firmware.store(a[4], header.substr(a[2], a[3] << a[1]));
        return Status::success;
    };
    // A write is only noted. The header stays as it was, so a later read still returns the
    // original command value.
    const auto write = [&firmware, bus](const Arguments& a) {
        const Bytes value = firmware.machine.read(a[4], a[3] << a[1]);
        firmware.note("bus " + std::to_string(bus) + ", " + hex(a[2]) + " = " +
                      hex(read_little_endian(value, 0, value.size())));
        return Status::success;
    };
    const auto get_location = [&firmware, bus](const Arguments& a) {
        // Argument 2 receives the bus. The segment, device and function are 1 for each device, so
        // the bus number alone tells devices apart.
        for (const size_t argument : {1, 2, 3, 4})
            firmware.store(a[argument], le32(argument == 2 ? bus : 1));
        return Status::success;
    };
    return add_protocol(firmware, guid::pci_io,
                        {{24, firmware.add_service("Pci.Read", read)},
                         {28, firmware.add_service("Pci.Write", write)},
                         {56, firmware.add_service("GetLocation", get_location)}});
}
