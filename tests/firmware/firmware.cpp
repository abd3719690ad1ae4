/*
 * Runs the built EFI image on a simulated ARMv7 machine with just enough UEFI around it. The
 * constructor maps the image, a stack and a page of services, then builds the tables that lead to
 * them. A service call from the image lands in dispatch, which logs it in calls, applies any
 * failure the test asked for and runs the C++ function behind it. start() follows a whole boot up
 * to the kernel, while call() enters a single routine. Every access by the image is checked
 * against its sections, its stack and the memory it may use.
 */
#include "tests/firmware/firmware.h"

#include <stdexcept>

#include "tests/machine/board.h"

namespace {

constexpr uint32_t service_code = 0x0e000000;
constexpr uint32_t stack_start = 0x0e100000;
constexpr uint32_t stack_size = 16 * KiB;
constexpr uint32_t image_base = 0x0e200000;

// Widens each byte to one unit, which is right for ASCII. The cast keeps a byte of 0x80 or more
// from being extended with its sign.
Bytes to_utf16(const std::string& text) {
    Bytes units;
    for (const char character : text)
        units += little_endian(static_cast<uint8_t>(character), 2);
    return units;
}

// Installing a null table removes the entry, so that call counts as a release too.
bool is_release(const std::string& service, const Firmware::Arguments& arguments) {
    return service.starts_with("Free") || service.starts_with("Close") ||
           (service == "InstallConfigurationTable" && arguments[1] == 0);
}

bool is_runtime_service(const std::string& service) {
    return service == "GetVariable" || service == "SetVirtualAddressMap";
}

} // namespace

// The map yields the offsets in rising order and resize fills the gaps with zeros. Fields must not
// overlap: with 8 bytes at offset 0 and a field at 4, the first would be cut to 4 bytes.
Bytes lay_out(const std::map<uint32_t, Bytes>& fields) {
    Bytes record;
    for (const auto& [offset, bytes] : fields) {
        record.resize(offset);
        record += bytes;
    }
    return record;
}

std::vector<Region> Firmware::default_regions() {
    return {free_region(ram_start, 64 * MiB), runtime_region(0xbf7f3000, 3),
            runtime_region(0xbf800000, 512), runtime_region(0xbfa00000, 16)};
}

Firmware::Firmware(const std::string& load_options, const std::vector<Region>& regions,
                   const Image& image)
    : machine(armv7_processor), memory(machine, regions), image_(image) {
    machine.map(service_code, 16 * KiB, UC_PROT_READ | UC_PROT_EXEC);
    machine.map(stack_start, stack_size);
    machine.access_watcher = [this](auto... access) { check_access(access...); };
    load_image();
    system_table = make_system_table();

    // The options have no NUL, so that reading past their size is noticed.
    const Bytes options = to_utf16(load_options);
    // Offsets 24 and 28 are the size and the address of the load options. Empty options are passed
    // as a null pointer.
    loaded_image = memory.place(lay_out(
        {{24, le32(options.size())}, {28, le32(options.empty() ? 0 : memory.place(options))}}));
    image_handle_ = add_handle({{guid::loaded_image, loaded_image}});
}

void Firmware::load_image() {
    constexpr uint32_t section_is_writable = 0x80000000;
    const Bytes& file = image_.file;
    // The word at 0x3c gives the offset of the PE header, and the one 0x50 into that header is the
    // size of the whole image in memory.
    const uint32_t pe = word_at(file, 0x3c);
    image_size_ = word_at(file, pe + 0x50);
    // The image must have exactly two sections, whose 40-byte headers follow each other.
    for (const uint32_t section : {pe + 0xa8, pe + 0xd0}) {
        const uint32_t offset = word_at(file, section + 12);
        const bool writable = (word_at(file, section + 36) & section_is_writable) != 0;
        // Rounds the section's size up to whole pages: with pages of 4 KiB, 0x1234 becomes 0x2000.
        // A section is either writable or executable, never both.
        machine.map(image_base + offset, (word_at(file, section + 8) + page_size - 1) & -page_size,
                    UC_PROT_READ | (writable ? UC_PROT_WRITE : UC_PROT_EXEC));
        machine.write(image_base + offset,
                      file.substr(word_at(file, section + 20), word_at(file, section + 16)));
        // Where the writable section starts is kept for store, which refuses to write below it.
        if (writable)
            data_offset_ = offset;
    }
}

void Firmware::check_access(uint32_t address, uint32_t size, bool is_store) const {
    // The end is computed in 64 bits. In 32 bits, 4 bytes at 0xfffffffe would end at 2 and could
    // pass for a low address.
    const auto lies_in = [&](uint32_t start, uint32_t length) {
        return address >= start && uint64_t{address} + size <= start + length;
    };
    if (!lies_in(stack_start, stack_size) && !lies_in(image_base, image_size_) &&
        !memory.may_access(address, size, is_store))
        throw std::runtime_error((is_store ? "a store to " : "a load from ") + hex(address) +
                                 ", which the image does not hold");
}

void Firmware::prepare_to_enter() {
    publish_tables();
    machine.set_cpsr(static_cast<uint32_t>(mode));
    // Leaves room for a full set of arguments above the initial stack pointer, because dispatch
    // reads all the stack words it might need, however few the caller passed.
    machine.set_reg(Machine::sp, stack_start + stack_size - sizeof(Arguments));
    machine.cp15.registers[mode == Mode::hyp ? "HSCTLR" : "SCTLR"] = control;
}

Status Firmware::start() {
    prepare_to_enter();
    if ((control & control_mmu) != 0)
        machine.cache.hold_at_point_of_unification(image_base, image_["boot_image_table"]);
    // The run address is not known until the boot path is entered with it in r0, so the stop at
    // the kernel can only be set up from inside this watch.
    machine.watch(image_base + image_["boot_efi_enter"], [this] {
        if (!has_exited_)
            throw std::runtime_error("the boot path is entered under boot services");
        run_address = machine.reg(0);
        stop_at_kernel(machine, image_.kernel, run_address);
    });

    machine.set_reg(0, image_handle_);
    machine.set_reg(1, system_table);
    // 0x68 is the field for the entry point in a PE header that starts at 0x40.
    const Machine::Stop stop = machine.run(image_base + word_at(image_.file, 0x68));
    // UEFI errors have the top bit set. Returning is a proper outcome only with such a status and
    // before the exit from boot services; a return with success falls through to the exception.
    if (stop == Machine::Stop::returned && !has_exited_ && machine.reg(0) >> 31 != 0)
        return static_cast<Status>(machine.reg(0));
    if (stop != Machine::Stop::requested)
        throw std::runtime_error("neither a kernel nor an error status:\n" + console);

    const uint32_t fdt = machine.reg(2);
    // The second word of a devicetree is its total size, stored big-endian.
    devicetree = machine.read(fdt, read_big_endian(machine.read(fdt + 4, 4)));
    machine.require_in_memory(fdt, devicetree.size(), "the devicetree");
    // Besides r1 and the system table's address, the memory map must still be an allocated block,
    // or the kernel would be pointed at freed memory.
    if (machine.reg(1) != UINT32_MAX || chosen_number("kelvo,uefi-system-table") != system_table ||
        !memory.blocks().contains(chosen_number("kelvo,uefi-mmap-start")))
        throw std::runtime_error("the kernel cannot find the firmware");
    return Status::success;
}

void Firmware::boot() {
    if (start() != Status::success)
        throw std::runtime_error("the image returned to the firmware:\n" + console);
}

Status Firmware::call(const std::string& routine, const std::vector<uint32_t>& arguments) {
    prepare_to_enter();
    // The routine is entered without going through the image's entry point, so the pointer to the
    // system table has to be set by hand.
    machine.write(image_base + image_["stub_system_table"], le32(system_table));
    return static_cast<Status>(machine.call(image_base + image_[routine], arguments));
}

// Matching the bracket as well keeps a service from picking up another whose name merely starts
// the same. For "Open(a)" the result is the 7 - 4 - 2 = 1 character between the brackets.
Strings Firmware::calls_to(const std::string& service) const {
    Strings arguments;
    for (const std::string& made : calls) {
        if (made.starts_with(service + "("))
            arguments.push_back(made.substr(service.size() + 1, made.size() - service.size() - 2));
    }
    return arguments;
}

Strings Firmware::errors() const {
    const std::string prefix = "EFI stub: ";
    Strings messages;
    for (size_t at = console.find(prefix); at != std::string::npos;) {
        const size_t start = at + prefix.size();
        at = console.find(prefix, start);
        const size_t line_end = console.find('\n', start);
        // A message ends at the line's end or at the next prefix, whichever comes first. npos is
        // the largest value, so a missing one loses in min.
        const std::string message = console.substr(start, std::min(line_end, at) - start);
        if (message.starts_with("ERROR: ") || message.starts_with("WARNING: "))
            messages.push_back(message);
    }
    return messages;
}

uint64_t Firmware::chosen_number(const std::string& name) const {
    return read_big_endian(chosen().at(name));
}

Bytes Firmware::table(const Bytes& guid) const {
    if (!tables.contains(guid))
        return "";
    return machine.read(tables.at(guid), memory.blocks().at(tables.at(guid)).size);
}

size_t Firmware::blocks_held_besides_tables() const {
    std::map<uint32_t, FirmwareMemory::Block> held = memory.blocks();
    std::erase_if(held, [](const auto& entry) { return entry.second.is_firmwares_own; });
    for (const auto& [guid, address] : tables) {
        // Asks the full list and not held, since a table in the firmware's own memory has already
        // been taken out of held.
        if (!memory.blocks().contains(address))
            throw std::runtime_error("an installed table has been freed");
        held.erase(address);
    }
    return held.size();
}

// dispatch logs a call before it consults before_call, so the count includes the current call and
// occurrence 1 means the first. Only one failure can be armed at a time, as the next one replaces
// it.
void Firmware::fail(const std::string& service, Status status, size_t occurrence) {
    before_call = [=, this](const std::string& called) {
        const bool is_due = called == service && calls_to(service).size() == occurrence;
        return is_due ? status : Status::success;
    };
}

// The services are Thumb code, as those of real firmware may be.
Bytes Firmware::add_service(const std::string& name, const Service& service) {
    constexpr uint32_t thumb_return = 0x46c04770; // bx lr; nop
    // Each service takes 4 bytes, so the 16 KiB of service code hold 4,096 of them.
    const uint32_t address = service_code + 4 * service_count_++;
    machine.write(address, le32(thumb_return));
    machine.watch(address, [=, this] { dispatch(name, service); });
    // The lowest bit makes the caller switch to Thumb state. The watch above uses the plain
    // address, where the instruction lies.
    return le32(address | 1);
}

void Firmware::dispatch(const std::string& name, const Service& service) {
    const uint32_t sp = machine.reg(Machine::sp);
    // The ARM calling convention requires an 8-byte aligned stack at a call to outside code.
    if (sp % 8 != 0)
        throw std::runtime_error(name + " is called with a misaligned stack");
    if (has_exited_ && !is_runtime_service(name))
        throw std::runtime_error(name + " is called after the exit from boot services");

    Arguments arguments = {};
    // The first four arguments are in registers and the rest on the stack. Words that the caller
    // did not pass hold whatever is there.
    for (uint32_t i = 0; i < arguments.size(); ++i)
        arguments[i] = i < 4 ? machine.reg(i) : machine.read_word(sp + 4 * (i - 4));
    calls.push_back(name + "()");

    Status status = before_call ? before_call(name) : Status::success;
    // A release that is told to fail is carried out all the same, so that the injected error does
    // not also appear as a leak.
    if (status == Status::success)
        status = service(arguments);
    else if (is_release(name, arguments))
        service(arguments);

    machine.set_reg(0, static_cast<uint32_t>(status));
    // The calling convention lets a callee destroy these registers, so code that relies on one
    // across a call is made to fail.
    for (const int scratch : {1, 2, 3, 12})
        machine.set_reg(scratch, 0xdeadbeef);
}

uint32_t Firmware::add_handle(const std::map<Bytes, uint32_t>& protocols) {
    const uint32_t handle = 0x100 * (handles.size() + 1);
    handles[handle] = protocols;
    return handle;
}

void Firmware::note(const std::string& arguments) {
    // Inserts before the closing bracket of the latest call. It may be used only while a service
    // runs, and repeated notes are joined without a separator.
    calls.back().insert(calls.back().size() - 1, arguments);
}

void Firmware::store(uint32_t address, const Bytes& bytes) {
    check_access(address, bytes.size(), true);
    // The unsigned difference is huge for an address below the image, so this single test matches
    // just the part from the image's base up to its writable section.
    if (address - image_base < data_offset_)
        throw std::runtime_error("the firmware is asked to write into the image's code");
    machine.write(address, bytes);
}

std::string Firmware::read_utf16(uint32_t address) const {
    std::string text;
    // Stops at the first zero unit and keeps the low byte of each unit, which suffices for ASCII
    // names.
    for (; machine.read(address, 2) != Bytes(2, '\0'); address += 2)
        text += machine.read(address, 1);
    return text;
}

void Firmware::close(uint32_t object) {
    // Catches a second close of the same object as well as an address that was never opened.
    if (open_objects.erase(object) == 0)
        throw std::runtime_error("closing " + hex(object) + ", which is not open");
}

// The array moves with every change, as it may in real firmware.
void Firmware::publish_tables() {
    Bytes entries;
    for (const auto& [guid, address] : tables)
        entries += guid + le32(address);
    // Offset 64 of the system table holds the number of entries, and the pointer to the array
    // follows it.
    machine.write(system_table + 64, le32(tables.size()) + le32(memory.place(entries)));
}
