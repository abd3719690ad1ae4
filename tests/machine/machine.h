// A processor in Unicorn, with what an emulator leaves out: caches that must be cleaned, alignment
// faults, a coprocessor that can be any family's, and HYP mode.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>

#include "tests/machine/coprocessor.h"
#include "tests/support/bytes.h"

class Machine {
public:
    static constexpr int sp = 13, lr = 14;
    using Registers = std::array<uint32_t, 14>; // r0 to sp

    enum class Stop {
        returned,
        requested,
        spinning
    };

    explicit Machine(const Processor& processor);
    Machine(const Machine&) = delete;
    ~Machine();

    // Memory, in whole pages. These accesses pass the caches by.
    void map(uint32_t address, uint32_t size, uint32_t permissions = UC_PROT_ALL);
    void write(uint32_t address, const Bytes& bytes);
    Bytes read(uint32_t address, uint32_t size) const;
    uint32_t read_word(uint32_t address) const;
    std::string read_string(uint32_t address) const;

    uint32_t reg(int number) const;
    void set_reg(int number, uint32_t value);
    Registers registers() const;
    uint32_t pc() const { return pc_; }
    uint32_t cpsr() const;
    void set_cpsr(uint32_t value);
    Mode mode() const { return static_cast<Mode>(cpsr() & psr_mode_mask); }

    // Runs from `address` until the code returns or branches to itself, or a watcher calls stop().
    // Throws for anything that would harm a real machine.
    Stop run(uint32_t address);
    void stop();

    // Calls a function, which must return, by the procedure-call standard.
    uint32_t call(uint32_t address, const std::vector<uint32_t>& arguments = {});

    // Watchers run before the instruction or the access. They may throw.
    void watch(uint32_t address, std::function<void()> watcher);
    std::function<void(uint32_t address, uint32_t size, bool is_store)> access_watcher;

    // Throws unless an uncached reader would see all that was stored in the range.
    void require_in_memory(uint32_t start, uint32_t size, const std::string& what) const;

    CacheModel cache;
    Coprocessor cp15;

private:
    struct Mapping {
        uint32_t address;
        uint32_t size;
        char* bytes;
    };

    char* locate(uint32_t address, uint32_t size) const;
    void guarded(const std::function<void()>& step);
    void on_instruction(uint32_t address);
    void on_access(uint32_t address, uint32_t size, bool is_store);
    void check_fetch(uint32_t address);
    uint32_t section_descriptor(uint32_t address) const;
    bool emulate(uint32_t instruction);
    bool emulate_hyp_mode(uint32_t instruction);
    void emulate_coprocessor(uint32_t instruction);
    void take_hypervisor_call();
    uint32_t control() const { return cp15.control(in_hyp_mode_ ? Mode::hyp : Mode::supervisor); }

    Processor processor_;
    uc_engine* engine_ = nullptr;
    std::vector<Mapping> mappings_;
    std::unordered_map<uint32_t, std::function<void()>> watchers_;

    uint32_t pc_ = 0;
    uint32_t next_pc_ = 0;
    uint32_t checked_fetch_block_ = 0;
    uint64_t instructions_left_ = 0;
    std::optional<Stop> stop_;
    std::string fault_;

    // Unicorn has no HYP mode. System mode stands in for it, and these for its own registers.
    bool in_hyp_mode_ = false;
    uint32_t spsr_hyp_ = 0;
    uint32_t elr_hyp_ = 0;
};
