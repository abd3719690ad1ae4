#include "stub/options.h"

#include <string.h>

#include "stub/firmware.h"
#include "stub/graphics/video_request.h"
#include "stub/text/arguments.h"
#include "stub/text/strings.h"

constinit stub_option_values stub_options;

namespace {

constexpr int32_t log_level_quiet = stub_level_warning;
constexpr int32_t log_level_everything = 10;

// The item "nochunk" needs nothing: files are always read whole.
void apply_efi_items(const char* list) {
    stub_options.novamap = stub_option_list_has(list, "novamap");
    if (stub_option_list_has(list, "disable_early_pci_dma"))
        stub_options.disable_early_pci_dma = true;
    if (stub_option_list_has(list, "no_disable_early_pci_dma"))
        stub_options.disable_early_pci_dma = false;
    if (stub_option_list_has(list, "debug"))
        stub_options.log_level = log_level_everything;
}

void apply_option(const char* name, const char* value) {
    if (strcmp(name, "nokaslr") == 0)
        stub_options.nokaslr = true;
    else if (strcmp(name, "quiet") == 0)
        stub_options.log_level = log_level_quiet;
    else if (strcmp(name, "noinitrd") == 0)
        stub_options.noinitrd = true;
    else if (strcmp(name, "efi") == 0 && value != nullptr)
        apply_efi_items(value);
    else if (strcmp(name, "video") == 0 && value != nullptr && stub_skip_prefix(&value, "efifb:"))
        stub_parse_video_option(value);
}

void apply_options(char* text) {
    text = stub_skip_white_space(text);
    while (*text != '\0') {
        char* name = nullptr;
        char* value = nullptr;
        text = stub_split_next_argument(text, &name, &value);
        if (strcmp(name, "--") == 0 && value == nullptr)
            return;
        apply_option(name, value);
    }
}

} // namespace

EFI_STATUS stub_parse_command_line(const char* command_line) {
    if (command_line == nullptr)
        return EFI_SUCCESS;

    // Splitting writes into the text, and the kernel must get it whole.
    const size_t length = strnlen(command_line, stub_command_line_max_length);
    char* copy = nullptr;
    const EFI_STATUS status = stub_allocate_pool(EfiLoaderData, length + 1, &copy);
    if (status != EFI_SUCCESS)
        return status;
    memcpy(copy, command_line, length);
    copy[length] = '\0';
    apply_options(copy);
    stub_free_pool(copy);
    return EFI_SUCCESS;
}
