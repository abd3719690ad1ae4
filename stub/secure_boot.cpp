#include "stub/secure_boot.h"

#include "stub/console.h"
#include "stub/firmware.h"

namespace {

constexpr EFI_GUID MOK_STATE_VARIABLE_GUID = {
    0x605dab50, 0xe046, 0x4300, {0xab, 0xb6, 0x3d, 0xd8, 0x10, 0xdd, 0x8b, 0x23}};

EFI_STATUS read_byte_variable(const CHAR16* name, const EFI_GUID& vendor, uint32_t* attributes,
                              uint8_t* value) {
    UINTN size = sizeof(*value);
    return stub_system_table->RuntimeServices->GetVariable(name, &vendor, attributes, &size, value);
}

bool is_in_setup_mode() {
    uint8_t setup_mode = 0;
    read_byte_variable(u"SetupMode", EFI_GLOBAL_VARIABLE, nullptr, &setup_mode);
    return setup_mode == 1;
}

// A volatile variable was set during this boot, by the loader. Anyone with a running system could
// have left a non-volatile one.
bool has_loader_turned_validation_off() {
    uint32_t attributes = 0;
    uint8_t state = 0;
    const EFI_STATUS status =
        read_byte_variable(u"MokSBStateRT", MOK_STATE_VARIABLE_GUID, &attributes, &state);
    return status == EFI_SUCCESS && (attributes & EFI_VARIABLE_NON_VOLATILE) == 0 && state == 1;
}

} // namespace

stub_secure_boot_state stub_get_secure_boot_state() {
    uint8_t secure_boot = 0;
    const EFI_STATUS status =
        read_byte_variable(u"SecureBoot", EFI_GLOBAL_VARIABLE, nullptr, &secure_boot);
    if (status == EFI_NOT_FOUND)
        return stub_secure_boot_disabled;
    if (status != EFI_SUCCESS) {
        stub_print_message(STUB_ERROR "Could not determine UEFI Secure Boot status.\n");
        return stub_secure_boot_undetermined;
    }

    const bool in_setup_mode = is_in_setup_mode();
    if (secure_boot == 0 || in_setup_mode || has_loader_turned_validation_off())
        return stub_secure_boot_disabled;
    stub_print_message(STUB_INFO "UEFI Secure Boot is enabled.\n");
    return stub_secure_boot_enabled;
}
