// The instructions that Machine carries out itself, in place of Unicorn. The image has them only in
// their unconditional forms.
#include <stdexcept>

#include "tests/machine/machine.h"

namespace {

// An instruction matches when its bits under mask equal value. The bits outside mask are operands,
// so value must be zero there or nothing could match.
struct Pattern {
    uint32_t mask;
    uint32_t value;

    bool matches(uint32_t instruction) const { return (instruction & mask) == value; }
};

// The condition bits lie outside the mask, so a conditional access matches as well, and
// emulate_coprocessor throws on it instead of leaving it to Unicorn.
constexpr Pattern cp15_access = {0x0f000f10, 0x0e000f10};
constexpr Pattern isb = {0xffffffff, 0xf57ff06f};
constexpr Pattern hvc_0 = {0xffffffff, 0xe1400070};
constexpr Pattern semihosting_call = {0xffffffff, 0xef123456};
constexpr Pattern eret = {0xffffffff, 0xe160006e};
constexpr Pattern mrs_cpsr = {0xffff0fff, 0xe10f0000};
constexpr Pattern mrs_spsr = {0xffff0fff, 0xe14f0000};
constexpr Pattern msr_cpsr = {0xfff0fff0, 0xe120f000};
constexpr Pattern msr_spsr = {0xfffffff0, 0xe16ff000};
constexpr Pattern msr_elr_hyp = {0xfffffff0, 0xe12ef300};

// Width must stay below 32, since the shift would otherwise be undefined. For example,
// field(0xee111f10, 12, 4) shifts to 0xee111 and keeps 1, the operand register.
uint32_t field(uint32_t instruction, int lowest_bit, int width) {
    return (instruction >> lowest_bit) & ((1U << width) - 1);
}

} // namespace

// False for an instruction that is left to Unicorn.
bool Machine::emulate(uint32_t instruction) {
    constexpr uint32_t enter_supervisor_request = 0x17;
    if (cp15_access.matches(instruction)) {
        emulate_coprocessor(instruction);
    } else if (processor_.armv7 && isb.matches(instruction)) {
        cp15.record("isb");
    } else if (processor_.armv7 && hvc_0.matches(instruction)) {
        take_hypervisor_call();
    } else if (semihosting_call.matches(instruction)) {
        if (mode() != Mode::user || reg(0) != enter_supervisor_request)
            throw std::runtime_error("a semihosting call that no debug monitor expects");
        // Only the mode bits change, from 0x10 to 0x13, so flags and interrupt masks carry over.
        set_cpsr((cpsr() & ~psr_mode_mask) | static_cast<uint32_t>(Mode::supervisor));
    } else {
        return in_hyp_mode_ && emulate_hyp_mode(instruction);
    }
    return true;
}

bool Machine::emulate_hyp_mode(uint32_t instruction) {
    // Both fields are cut out before the instruction is known. They have a meaning just in the
    // branches whose mask leaves those bits free.
    const int destination = field(instruction, 12, 4);
    const int source = field(instruction, 0, 4);
    if (mrs_cpsr.matches(instruction)) {
        set_reg(destination, cpsr());
    } else if (mrs_spsr.matches(instruction)) {
        set_reg(destination, spsr_hyp_);
    } else if (msr_spsr.matches(instruction)) {
        spsr_hyp_ = reg(source);
    } else if (msr_elr_hyp.matches(instruction)) {
        elr_hyp_ = reg(source);
    } else if (eret.matches(instruction)) {
        // The counterpart of take_hypervisor_call: the saved CPSR, which msr may have changed
        // since, decides the mode to return to, and elr_hyp_ the address.
        set_cpsr(spsr_hyp_);
        next_pc_ = elr_hyp_;
    } else if (msr_cpsr.matches(instruction)) {
        throw std::runtime_error("only an exception return leaves HYP mode");
    } else {
        return false;
    }
    return true;
}

void Machine::emulate_coprocessor(uint32_t instruction) {
    constexpr uint32_t always = 0xe;
    constexpr uint32_t flags_mask = 0xf0000000;
    // A read into register 15 sets the four condition flags and leaves the program counter alone.
    constexpr int flags_register = 15;
    if (field(instruction, 28, 4) != always)
        throw std::runtime_error("the model has no conditional CP15 access");

    // The order is opc1, CRn, CRm, opc2: 0xee070f9a gives {0, 7, 10, 4}.
    const Coprocessor::Encoding encoding = {field(instruction, 21, 3), field(instruction, 16, 4),
                                            field(instruction, 0, 4), field(instruction, 5, 3)};
    const bool is_read = field(instruction, 20, 1) != 0;
    const int operand = field(instruction, 12, 4);
    if (!is_read)
        cp15.write(encoding, reg(operand), mode());
    else if (operand == flags_register)
        set_cpsr((cpsr() & ~flags_mask) | (cp15.read(encoding, mode()) & flags_mask));
    else
        set_reg(operand, cp15.read(encoding, mode()));
}

void Machine::take_hypervisor_call() {
    const uint32_t vectors = cp15.registers["HVBAR"];
    if (vectors == 0 || vectors % 32 != 0)
        throw std::runtime_error("a hypervisor call with HVBAR = " + hex(vectors));
    if ((cp15.control(Mode::hyp) & control_thumb_exceptions) != 0)
        throw std::runtime_error("a hypervisor call taken in Thumb state");

    // The return state must be saved before next_pc_ and the CPSR are overwritten below.
    spsr_hyp_ = cpsr();
    elr_hyp_ = next_pc_;
    // A call made in HYP mode itself takes another vector than one from a different mode: with
    // HVBAR = 0x8000, 0x8008 against 0x8014.
    next_pc_ = vectors + (in_hyp_mode_ ? 0x08 : 0x14);
    set_cpsr((cpsr() & ~psr_mode_mask) | static_cast<uint32_t>(Mode::hyp) | psr_irq_fiq_masks |
             psr_abort_mask);
}
