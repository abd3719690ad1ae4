#pragma once

#include "stub/uefi/graphics_output.h"

// The mode that stub_video_request asks for; the current one after a request that cannot be met,
// which is reported, and after showing the list of modes.
uint32_t stub_choose_graphics_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output);
