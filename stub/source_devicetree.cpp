#include "stub/source_devicetree.h"

#include <libfdt.h>

#include "stub/console.h"
#include "stub/files.h"
#include "stub/firmware.h"
#include "stub/pages.h"
#include "stub/secure_boot.h"
#include "stub/text/strings.h"
#include "stub/uefi/configuration_tables.h"

namespace {

// No signature covers such a file, and a devicetree can subvert the kernel that trusts it.
EFI_STATUS load_files_if_allowed(const EFI_LOADED_IMAGE_PROTOCOL* image, const char* command_line,
                                 uint32_t* address, uint32_t* size) {
    static constexpr CHAR16 option[] = {u'd', u't', u'b', u'='};
    if (stub_get_secure_boot_state() == stub_secure_boot_disabled)
        return stub_load_files_from_cmdline(image, option, sizeof(option), stub_no_address_limit,
                                            stub_no_address_limit, address, size);
    if (stub_strstr(command_line, "dtb=") != nullptr)
        stub_print_message(STUB_ERROR "Ignoring DTB from command line.\n");
    return EFI_SUCCESS;
}

} // namespace

const void* stub_fdt_from_config_table(uint32_t* size) {
    const void* fdt = stub_find_config_table(EFI_DTB_TABLE_GUID);
    if (fdt == nullptr)
        return nullptr;
    if (fdt_check_header(fdt) != 0) {
        stub_print_message(STUB_ERROR
                           "Invalid header detected on UEFI supplied FDT, ignoring ...\n");
        return nullptr;
    }
    *size = fdt_totalsize(fdt);
    return fdt;
}

EFI_STATUS stub_find_source_devicetree(const EFI_LOADED_IMAGE_PROTOCOL* image,
                                       const char* command_line, stub_source_devicetree* source) {
    uint32_t address = 0;
    uint32_t size = 0;
    const EFI_STATUS status = load_files_if_allowed(image, command_line, &address, &size);
    if (status != EFI_SUCCESS)
        return status;
    if (address != 0) {
        *source = {reinterpret_cast<const void*>(address), size, true};
        stub_print_message(STUB_INFO "Using DTB from command line\n");
        return EFI_SUCCESS;
    }

    const void* fdt = stub_fdt_from_config_table(&size);
    *source = {fdt, size, false};
    stub_print_message(fdt != nullptr ? STUB_INFO "Using DTB from configuration table\n"
                                      : STUB_INFO "Generating empty DTB\n");
    return EFI_SUCCESS;
}

void stub_release_source_devicetree(const stub_source_devicetree& source) {
    if (source.from_files)
        stub_free_pages(source.size, reinterpret_cast<uintptr_t>(source.fdt));
}
