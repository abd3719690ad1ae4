#include <stdint.h>

// The PE/COFF entry point. Starting from UEFI firmware is not supported yet.
extern "C" uintptr_t stub_firmware_entry(void* /*image_handle*/, void* /*system_table*/) {
    constexpr uintptr_t EFI_UNSUPPORTED = 0x80000003;
    return EFI_UNSUPPORTED;
}
