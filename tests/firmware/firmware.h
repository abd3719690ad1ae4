// UEFI firmware that does on demand what real firmware will not. It loads the built image as
// firmware does, with its code read-only and nothing past SizeOfImage, and throws at any access to
// memory that the image does not hold and at any boot service after the exit.
#pragma once

#include <set>

#include "tests/firmware/memory.h"
#include "tests/support/devicetree.h"
#include "tests/support/image.h"

using Strings = std::vector<std::string>;

class Firmware {
public:
    static constexpr uint32_t ram_start = 0x80000000;
    static std::vector<Region> default_regions();

    explicit Firmware(const std::string& load_options = "",
                      const std::vector<Region>& regions = default_regions(),
                      const Image& image = small_image());

    // Starts the image. Success means that the kernel has been entered, fit to run, with a valid
    // devicetree; any other status is what the image returned.
    Status start();

    // Starts the image, and throws unless the kernel is entered.
    void boot();

    // Calls one routine of the stub, in image_with_every_routine().
    Status call(const std::string& routine, const std::vector<uint32_t>& arguments);

    // What happened.

    std::string console; // without carriage returns
    Strings calls;       // "Service(arguments)", with the arguments that tests look at
    uint32_t run_address = 0;
    Bytes devicetree;
    Bytes virtual_map;               // as SetVirtualAddressMap received it
    std::set<uint32_t> open_objects; // files and events

    Strings calls_to(const std::string& service) const; // their arguments
    Strings errors() const;                             // and warnings, without "EFI stub: "
    Properties chosen() const { return read_properties(devicetree, "/chosen"); }
    uint64_t chosen_number(const std::string& name) const;
    Bytes table(const Bytes& guid) const; // its whole block; empty when it is not installed
    size_t blocks_held_besides_tables() const;

    // How it behaves.

    Mode mode = Mode::supervisor;
    uint32_t control = control_mmu | control_dcache | control_icache; // of that mode
    uint32_t descriptor_size = 48;
    bool reports_descriptor_size_with_refusal = true;
    std::map<Bytes, uint32_t> tables;

    struct Variable {
        Bytes value;
        uint32_t attributes = 0x6; // boot-service and runtime access
    };
    std::map<std::pair<Bytes, std::string>, Variable> variables;
    bool key_is_pressed = false;

    // Runs before each call, which is the last of `calls` by then. Any status but success is
    // returned in place of the call. A release still takes effect, to keep the books comparable.
    std::function<Status(const std::string& service)> before_call;
    void fail(const std::string& service, Status status, size_t occurrence = 1);

    // For the protocols.

    using Arguments = std::array<uint32_t, 8>; // r0 to r3, then the stack
    using Service = std::function<Status(const Arguments&)>;
    Bytes add_service(const std::string& name, const Service& service); // a pointer to it
    uint32_t add_handle(const std::map<Bytes, uint32_t>& protocols);
    void note(const std::string& arguments);          // of the current call
    void store(uint32_t address, const Bytes& bytes); // as far as the stub may itself
    Bytes read_guid(uint32_t address) const { return machine.read(address, 16); }
    std::string read_utf16(uint32_t address) const;
    void close(uint32_t object);

    Machine machine;
    FirmwareMemory memory;
    uint32_t system_table = 0;
    uint32_t loaded_image = 0; // the protocol
    std::map<uint32_t, std::map<Bytes, uint32_t>> handles;

private:
    void load_image();
    void prepare_to_enter();
    void dispatch(const std::string& name, const Service& service);
    void check_access(uint32_t address, uint32_t size, bool is_store) const;
    void publish_tables();

    // In services.cpp.
    uint32_t make_system_table();
    std::map<uint32_t, Bytes> memory_services();
    std::map<uint32_t, Bytes> protocol_services();
    std::map<uint32_t, Bytes> event_services();
    std::map<uint32_t, Bytes> runtime_services();
    Status get_memory_map(const Arguments& arguments);
    std::vector<uint32_t> handles_with(const Bytes& protocol) const;

    const Image& image_;
    uint32_t image_handle_ = 0;
    uint32_t image_size_ = 0;
    uint32_t data_offset_ = 0;
    uint32_t service_count_ = 0;
    uint32_t key_event_ = 0;
    bool has_exited_ = false;
};

// A record with these bytes at these offsets, and zeros between them.
Bytes lay_out(const std::map<uint32_t, Bytes>& fields);
