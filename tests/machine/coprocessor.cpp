/*
 * Models CP15 as a table of named registers plus operations that act on the cache model. Each
 * access is first turned from its encoding into a name, which throws if the encoding is unknown or
 * the mode may not use it, and is then added to the trace. Writes to CRn 7 and 8 are carried out
 * as operations, and other writes are stored for later reads.
 */
#include "tests/machine/coprocessor.h"

#include <stdexcept>

#include "tests/support/bytes.h"

namespace {

// The numbers decide more than the name: a first number of 4 restricts an entry to HYP mode, and a
// second of 7 or 8 makes a write to it an operation.
const std::map<Coprocessor::Encoding, std::string> names = {
    {{0, 0, 0, 0}, "MIDR"},      {{0, 0, 0, 1}, "CTR"},         {{0, 0, 0, 5}, "MPIDR"},
    {{0, 0, 1, 1}, "ID_PFR1"},   {{0, 0, 1, 4}, "ID_MMFR0"},    {{0, 0, 1, 5}, "ID_MMFR1"},
    {{0, 1, 0, 0}, "SCTLR"},     {{0, 2, 0, 0}, "TTBR0"},       {{0, 2, 0, 1}, "TTBR1"},
    {{0, 2, 0, 2}, "TTBCR"},     {{0, 3, 0, 0}, "DACR"},        {{0, 5, 0, 0}, "DFSR"},
    {{0, 5, 0, 1}, "IFSR"},      {{0, 6, 7, 0}, "DREGION7"},    {{0, 6, 7, 1}, "IREGION7"},
    {{0, 7, 0, 0}, "INV_V3"},    {{0, 7, 5, 0}, "INV_I"},       {{0, 7, 5, 4}, "CP15ISB"},
    {{0, 7, 5, 6}, "BPIALL"},    {{0, 7, 6, 0}, "INV_D"},       {{0, 7, 7, 0}, "INV_BOTH"},
    {{0, 7, 10, 4}, "CP15DSB"},  {{0, 7, 14, 0}, "CLEAN_D"},    {{0, 7, 14, 1}, "DCCIMVAC"},
    {{0, 7, 14, 2}, "DCCISW"},   {{0, 7, 14, 3}, "TEST_CLEAN"}, {{0, 7, 15, 0}, "CLEAN_UNIFIED"},
    {{0, 8, 7, 0}, "TLBIALL"},   {{4, 0, 0, 0}, "VPIDR"},       {{4, 0, 0, 5}, "VMPIDR"},
    {{4, 1, 0, 0}, "HSCTLR"},    {{4, 1, 1, 0}, "HCR"},         {{4, 1, 1, 1}, "HDCR"},
    {{4, 1, 1, 2}, "HCPTR"},     {{4, 1, 1, 3}, "HSTR"},        {{4, 12, 0, 0}, "HVBAR"},
    {{4, 12, 9, 5}, "ICC_HSRE"}, {{4, 12, 11, 0}, "ICH_HCR"},
};

const std::string& accessible_name(Coprocessor::Encoding encoding, Mode mode) {
    const auto found = names.find(encoding);
    if (found == names.end())
        throw std::runtime_error("access to an unknown CP15 register");
    const bool is_hyp_register = encoding[0] == 4;
    if (mode == Mode::user || (is_hyp_register && mode != Mode::hyp))
        throw std::runtime_error(found->second + " is not accessible in this mode");
    return found->second;
}

} // namespace

// Registers not set here read as 0 until something writes them. The class keeps references to
// three entries of this map; they survive insertions, but not the removal of those entries.
Coprocessor::Coprocessor(const Processor& processor, CacheModel& cache)
    : armv7_(processor.armv7), cache_(cache) {
    registers["MIDR"] = processor.midr;
    registers["CTR"] = processor.ctr;
    registers["ID_MMFR0"] = processor.id_mmfr0;
    registers["ID_MMFR1"] = processor.id_mmfr1;
    registers["ID_PFR1"] = processor.id_pfr1;
}

uint32_t Coprocessor::read(Encoding encoding, Mode mode) {
    constexpr uint32_t zero_flag = 1U << 30;
    const std::string& name = accessible_name(encoding, mode);
    record(name + "?");
    // The answer has the layout of the status flags: Z, bit 30, is set once nothing was left to
    // clean, so code can loop until then.
    if (name == "TEST_CLEAN")
        return cache_.test_clean_invalidate() ? zero_flag : 0;
    return registers[name];
}

void Coprocessor::write(Encoding encoding, uint32_t value, Mode mode) {
    const std::string& name = accessible_name(encoding, mode);
    const bool is_operation = encoding[1] == 7 || encoding[1] == 8;
    // For other operations the operand is whatever the register held, so the trace leaves it out.
    const bool has_operand = !is_operation || name == "DCCIMVAC" || name == "DCCISW";
    record(has_operand ? name + "=" + hex(value) : name);
    if (is_operation)
        operate(name, value, mode);
    else
        registers[name] = name == "ICC_HSRE" ? value & writable_hsre_bits : value;
}

void Coprocessor::operate(const std::string& name, uint32_t operand, Mode mode) {
    // On ARMv7 the old barrier encodings work only while the control register of the current mode
    // enables them.
    if (name.starts_with("CP15") && armv7_ && (control(mode) & control_cp15_barriers) == 0)
        throw std::runtime_error(name + " is disabled in this mode");
    if (name == "INV_I" || name == "INV_BOTH" || name == "INV_V3")
        cache_.invalidate_instructions();
    // Nothing is cleaned first, so lines still dirty are lost and reported as discarded from then
    // on.
    if (name == "INV_D" || name == "INV_BOTH" || name == "INV_V3")
        cache_.invalidate_data();
    if (name == "CLEAN_D")
        cache_.clean_invalidate_all();
    if (name == "DCCIMVAC")
        cache_.clean_invalidate_line(operand);
    // The set comes from bits 5 to 7 and the way from bits 26 to 31: 0x04000020 means set 1, way
    // 1. The remaining bits, the cache level among them, are ignored.
    if (name == "DCCISW")
        cache_.clean_invalidate_entry((operand >> 5) & 7, operand >> 26);
}
