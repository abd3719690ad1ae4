#pragma once

// Reports what the UEFI stub left in /chosen and in the configuration tables, if it ran. False when
// that is not fit for a kernel.
bool report_uefi_hand_over(const void* fdt);
