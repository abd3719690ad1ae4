// The graphics step: chooses an output, applies stub_video_request and describes the result.
#pragma once

#include "stub/graphics/framebuffer_info.h"

// The filled and installed record, or null: graphics never ends a boot.
stub_framebuffer_info_record* stub_provide_framebuffer();

// Fills the record from one of the handles with this protocol, which take `handles_size` bytes. A
// request that cannot be met is reported, and is no failure.
[[nodiscard]] EFI_STATUS stub_setup_graphics_output(stub_framebuffer_info_record* record,
                                                    const EFI_GUID* protocol, UINTN handles_size);
