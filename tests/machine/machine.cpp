/*
 * Runs ARM code in Unicorn and checks every instruction and data access against the cache and
 * coprocessor models. run() starts the emulator, whose two hooks enter on_instruction() and
 * on_access() through guarded(). A hook ends the run by setting stop_, or fault_ when something
 * threw, and run() turns these into its result or an exception. Memory is host memory shared with
 * the emulator, so tests can read and write it directly.
 */
#include "tests/machine/machine.h"

#include <sys/mman.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// run() puts this address into lr, and a watcher there notices the return. Other mappings must
// keep clear of its page.
constexpr uint32_t return_address = 0x0ffff000;
// The offset in this branch is -2 words, and pc reads as two instructions ahead, so it lands on
// itself.
constexpr uint32_t branch_to_self = 0xeafffffe;
constexpr uint64_t instruction_limit = 500'000'000;

constexpr uint32_t section_cacheable = 1U << 3;
constexpr uint32_t section_execute_never = 1U << 4;

void check(uc_err error) {
    if (error != UC_ERR_OK)
        throw std::runtime_error(uc_strerror(error));
}

// Takes 0 to 14. Only r0 to r12 are counted up from R0; sp and lr have identifiers of their own.
int unicorn_register(int number) {
    if (number == Machine::sp)
        return UC_ARM_REG_SP;
    return number == Machine::lr ? UC_ARM_REG_LR : UC_ARM_REG_R0 + number;
}

} // namespace

Machine::Machine(const Processor& processor)
    : cache(processor.cache), cp15(processor, cache), processor_(processor) {
    check(uc_open(UC_ARCH_ARM, UC_MODE_ARM, &engine_));
    // Chosen before any hook or mapping, while Unicorn has not yet set up its processor.
    check(
        uc_ctl_set_cpu_model(engine_, processor.armv7 ? UC_CPU_ARM_CORTEX_A15 : UC_CPU_ARM_SA1100));

    // Unicorn takes plain function pointers, so the lambdas capture nothing and get the machine
    // through the context argument. The machine must therefore stay at one address.
    const uc_cb_hookcode_t code_hook = [](uc_engine*, uint64_t address, uint32_t, void* context) {
        auto* self = static_cast<Machine*>(context);
        self->guarded([=] { self->on_instruction(address); });
    };
    const uc_cb_hookmem_t access_hook = [](uc_engine*, uc_mem_type type, uint64_t address, int size,
                                           int64_t, void* context) {
        auto* self = static_cast<Machine*>(context);
        self->guarded([&] { self->on_access(address, size, type == UC_MEM_WRITE); });
    };
    uc_hook hook = 0;
    // A range that begins at 1 and ends at 0 tells Unicorn to hook every address.
    check(
        uc_hook_add(engine_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(code_hook), this, 1, 0));
    check(uc_hook_add(engine_, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                      reinterpret_cast<void*>(access_hook), this, 1, 0));

    // The page has to exist, or the fetch would fail before the hook could see the return.
    map(return_address, 4 * KiB);
    watch(return_address, [this] { stop_ = Stop::returned; });
    set_cpsr(static_cast<uint32_t>(Mode::supervisor));
}

Machine::~Machine() {
    // The engine goes first, because it still uses the mapped bytes.
    uc_close(engine_);
    for (const Mapping& mapping : mappings_)
        munmap(mapping.bytes, mapping.size);
}

void Machine::map(uint32_t address, uint32_t size, uint32_t permissions) {
    void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (bytes == MAP_FAILED)
        throw std::bad_alloc();
    // Listed before Unicorn is asked, so that the destructor frees the bytes even if Unicorn
    // refuses the mapping.
    mappings_.push_back({address, size, static_cast<char*>(bytes)});
    check(uc_mem_map_ptr(engine_, address, size, permissions, bytes));
}

char* Machine::locate(uint32_t address, uint32_t size) const {
    for (const Mapping& mapping : mappings_) {
        // An address below the mapping wraps around to a large offset and fails the test.
        // Comparing size with the room left avoids a sum that could overflow: at offset 0xffc of
        // 0x1000 bytes, 4 bytes fit and 8 do not. A range across two mappings is not found.
        const uint32_t offset = address - mapping.address;
        if (offset < mapping.size && size <= mapping.size - offset)
            return mapping.bytes + offset;
    }
    throw std::runtime_error("no memory at " + hex(address));
}

void Machine::write(uint32_t address, const Bytes& bytes) {
    bytes.copy(locate(address, bytes.size()), bytes.size());
}

Bytes Machine::read(uint32_t address, uint32_t size) const {
    return {locate(address, size), size};
}

uint32_t Machine::read_word(uint32_t address) const {
    uint32_t word = 0;
    std::memcpy(&word, locate(address, sizeof(word)), sizeof(word));
    return word;
}

// The string must end with a zero byte inside its mapping; only its first byte is looked up.
std::string Machine::read_string(uint32_t address) const {
    return locate(address, 1);
}

uint32_t Machine::reg(int number) const {
    uint32_t value = 0;
    check(uc_reg_read(engine_, unicorn_register(number), &value));
    return value;
}

void Machine::set_reg(int number, uint32_t value) {
    check(uc_reg_write(engine_, unicorn_register(number), &value));
}

Machine::Registers Machine::registers() const {
    Registers values = {};
    for (size_t number = 0; number < values.size(); ++number)
        values[number] = reg(number);
    return values;
}

uint32_t Machine::cpsr() const {
    uint32_t value = 0;
    check(uc_reg_read(engine_, UC_ARM_REG_CPSR, &value));
    // Unicorn is really in System mode here, so its mode bits are replaced by those of HYP.
    return in_hyp_mode_ ? (value & ~psr_mode_mask) | static_cast<uint32_t>(Mode::hyp) : value;
}

void Machine::set_cpsr(uint32_t value) {
    in_hyp_mode_ = static_cast<Mode>(value & psr_mode_mask) == Mode::hyp;
    // HYP is 0x1a and System 0x1f, so setting bits is enough: 0x1da becomes 0x1df, and cpsr()
    // gives 0x1da again.
    if (in_hyp_mode_)
        value |= static_cast<uint32_t>(Mode::system);
    check(uc_reg_write(engine_, UC_ARM_REG_CPSR, &value));
}

Machine::Stop Machine::run(uint32_t address) {
    set_reg(lr, return_address);
    stop_.reset();
    fault_.clear();
    instructions_left_ = instruction_limit;
    // No address divided by 32 gives this number, so the first instruction is always checked.
    checked_fetch_block_ = UINT32_MAX;

    // The end address is never reached by an aligned instruction, and the zeros mean no limit of
    // time or count. The hooks or an error of Unicorn's end the run.
    const uc_err error = uc_emu_start(engine_, address, UINT32_MAX, 0, 0);
    // Without a reason from the hooks, Unicorn stopped by itself, for example at unmapped memory,
    // and its own message is used.
    if (fault_.empty() && !stop_)
        fault_ = uc_strerror(error);
    if (!fault_.empty())
        throw std::runtime_error(fault_ + ", at pc " + hex(pc_));
    return *stop_;
}

void Machine::stop() {
    stop_ = Stop::requested;
}

uint32_t Machine::call(uint32_t address, const std::vector<uint32_t>& arguments) {
    const uint32_t caller_sp = reg(sp);
    // The first four arguments go in registers and the rest on the stack, with sp rounded down to
    // 8 bytes. For five arguments and sp at 0x84000000, the fifth lies at 0x83fffff8. With four or
    // fewer, sp is used as it stands.
    if (arguments.size() > 4)
        set_reg(sp, (caller_sp - 4 * (arguments.size() - 4)) & ~7U);
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i < 4)
            set_reg(i, arguments[i]);
        else
            write(reg(sp) + 4 * (i - 4), le32(arguments[i]));
    }
    if (run(address) != Stop::returned)
        throw std::runtime_error("the call did not return, at pc " + hex(pc_));
    if (arguments.size() > 4)
        set_reg(sp, caller_sp);
    return reg(0);
}

// An address has one watcher, and a later one replaces it.
void Machine::watch(uint32_t address, std::function<void()> watcher) {
    watchers_[address] = std::move(watcher);
}

void Machine::require_in_memory(uint32_t start, uint32_t size, const std::string& what) const {
    for (uint32_t offset = 0; offset < size; ++offset) {
        if (const char* reason = cache.why_not_in_memory(start + offset))
            throw std::runtime_error(what + " is " + reason + " at " + hex(start + offset));
    }
}

// An exception must not travel through Unicorn's frames, so it is thrown again by run().
void Machine::guarded(const std::function<void()>& step) {
    // Unicorn may still call a hook after it was told to stop. Ignoring such calls keeps the first
    // fault as the one reported.
    if (stop_ || !fault_.empty())
        return;
    try {
        step();
    } catch (const std::exception& exception) {
        fault_ = exception.what();
    }
    if (stop_ || !fault_.empty())
        uc_emu_stop(engine_);
}

void Machine::on_instruction(uint32_t address) {
    pc_ = address;
    if (--instructions_left_ == 0)
        throw std::runtime_error("the code runs on and on");
    if (address != return_address)
        check_fetch(address);
    if (const auto watcher = watchers_.find(address); watcher != watchers_.end())
        watcher->second();
    // A stop requested by the watcher leaves the instruction at this address unexecuted.
    if (stop_)
        return;

    const uint32_t instruction = read_word(address);
    // Set before emulate(), so that an emulated instruction goes on to the next one by default.
    next_pc_ = address + 4;
    if (instruction == branch_to_self) {
        stop_ = Stop::spinning;
    } else if (emulate(instruction)) {
        // The instruction may have switched the MMU or changed a cache, so even the same block
        // must be checked again.
        checked_fetch_block_ = UINT32_MAX;
        // Moving pc on keeps Unicorn from running the instruction itself.
        check(uc_reg_write(engine_, UC_ARM_REG_PC, &next_pc_));
    }
}

void Machine::check_fetch(uint32_t address) {
    constexpr uint32_t smallest_line_size = 32;
    // Checks once on entering a block of 32 bytes, not for each instruction: 0x80008000 and
    // 0x8000801c share a block, and 0x80008020 starts the next.
    if (std::exchange(checked_fetch_block_, address / smallest_line_size) ==
        address / smallest_line_size)
        return;
    const bool mmu_on = (control() & control_mmu) != 0;
    if (const char* reason = cache.why_not_fetchable(address, mmu_on))
        throw std::runtime_error(std::string("executing code that is ") + reason);
    if (mmu_on && processor_.armv7 && (section_descriptor(address) & section_execute_never) != 0)
        throw std::runtime_error("executing from an execute-never section");
}

void Machine::on_access(uint32_t address, uint32_t size, bool is_store) {
    // Eight bytes need an alignment of only 4. Address 0x80000002 is fine for two bytes and a
    // fault for four.
    if (address % std::min(size, 4U) != 0)
        throw std::runtime_error("unaligned access to " + hex(address));
    if (access_watcher)
        access_watcher(address, size, is_store);

    if (is_store && (control() & control_icache) != 0)
        cache.store_behind_instruction_cache(address);
    // Zero here means that both bits are set; the data cache alone does not count without the MMU.
    const bool cache_on = (~control() & (control_mmu | control_dcache)) == 0;
    // An access past the cache would miss a newer value still held there, so the line must be in
    // memory already.
    if (!cache_on || (section_descriptor(address) & section_cacheable) == 0)
        require_in_memory(address, 1, "data accessed past the cache");
    else if (is_store)
        cache.store(address);
    else
        cache.load(address);
}

// Without a table of the image's own, all memory is cacheable and executable.
uint32_t Machine::section_descriptor(uint32_t address) const {
    constexpr uint32_t base_access_and_type = 0xfff00c03;
    constexpr uint32_t full_access_section = 0xc02;
    if (in_hyp_mode_ || cp15.page_table() < 16 * KiB) // a protection unit's bits, or nothing
        return section_cacheable;
    // The table has one word for each MiB: 0x80100000 uses entry 0x801, at offset 0x2004. Under
    // the mask that entry must read 0x80100c02, which maps the section to itself with full access.
    const uint32_t descriptor = read_word(cp15.page_table() + 4 * (address / MiB));
    if ((descriptor & base_access_and_type) != (address / MiB * MiB | full_access_section))
        throw std::runtime_error("the page table does not map " + hex(address) + " to itself");
    return descriptor;
}
