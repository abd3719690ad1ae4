// The kernel's command line, from the image's load options.
#pragma once

#include "stub/uefi/loaded_image.h"

// The load options up to their first NUL or line feed, as UTF-8 in a pool block that the caller
// owns; null when there is no memory. A text that is too long is cut at white space outside double
// quotes. `*size` receives the block's size.
char* stub_get_command_line(const EFI_LOADED_IMAGE_PROTOCOL* image, int32_t* size);

// Where a port can repair its firmware's load options before they are searched for file names.
void stub_load_options_hook(const void** options, uint32_t* options_size);
