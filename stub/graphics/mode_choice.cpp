#include "stub/graphics/mode_choice.h"

#include "stub/console.h"
#include "stub/firmware.h"
#include "stub/graphics/key_wait.h"
#include "stub/graphics/pixel_format.h"
#include "stub/graphics/video_request.h"

namespace {

using mode_information = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

bool query_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode, mode_information* info) {
    UINTN size = 0;
    mode_information* answer = nullptr;
    if (output->QueryMode(output, mode, &size, &answer) != EFI_SUCCESS)
        return false;
    *info = *answer;
    stub_free_pool(answer);
    return true;
}

// False for the current mode, and for one that could not be switched to.
bool query_candidate(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode, mode_information* info) {
    return mode != output->Mode->Mode && query_mode(output, mode, info) &&
           stub_is_usable_mode(*info);
}

uint8_t depth_of(const mode_information& info) {
    return stub_pixel_depth(info.PixelFormat, info.PixelInformation);
}

uint32_t choose_by_number(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t requested) {
    const uint32_t current = output->Mode->Mode;
    if (requested == current)
        return current;

    mode_information info;
    if (requested >= output->Mode->MaxMode)
        stub_print_message(STUB_ERROR "Requested mode is invalid\n");
    else if (!query_mode(output, requested, &info))
        stub_print_message(STUB_ERROR "Couldn't get mode information\n");
    else if (!stub_is_usable_mode(info))
        stub_print_message(STUB_ERROR "Invalid PixelFormat\n");
    else
        return requested;
    return current;
}

bool matches(const mode_information& info, const stub_video_request_values& request) {
    return info.HorizontalResolution == request.mode_or_width &&
           info.VerticalResolution == request.height &&
           (request.pixel_format == stub_video_any_format ||
            request.pixel_format == info.PixelFormat) &&
           (request.depth == stub_video_any_depth || request.depth == depth_of(info));
}

uint32_t choose_by_resolution(EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                              const stub_video_request_values& request) {
    if (matches(*output->Mode->Info, request))
        return output->Mode->Mode;
    for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
        mode_information info;
        if (query_candidate(output, mode, &info) && matches(info, request))
            return mode;
    }
    stub_print_message(STUB_ERROR "Couldn't find requested mode\n");
    return output->Mode->Mode;
}

// Orders modes by area, then by depth.
uint64_t rank(const mode_information& info) {
    const uint32_t area = info.HorizontalResolution * info.VerticalResolution;
    return uint64_t{area} << 8 | depth_of(info);
}

uint32_t choose_largest(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
    uint32_t best_mode = output->Mode->Mode;
    uint64_t best_rank = rank(*output->Mode->Info);
    for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
        mode_information info;
        if (query_candidate(output, mode, &info) && rank(info) > best_rank) {
            best_mode = mode;
            best_rank = rank(info);
        }
    }
    return best_mode;
}

const char* format_name(EFI_GRAPHICS_PIXEL_FORMAT format) {
    switch (format) {
    case PixelRedGreenBlueReserved8BitPerColor:
        return "rgb";
    case PixelBlueGreenRedReserved8BitPerColor:
        return "bgr";
    case PixelBitMask:
        return "";
    case PixelBltOnly:
        return "blt";
    default:
        return "xxx";
    }
}

void list_modes(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
    stub_print_message("Available graphics modes are 0-%u\n", output->Mode->MaxMode - 1);
    stub_output_text("  * = current mode\n  - = unusable mode\n");
    for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
        mode_information info;
        if (!query_mode(output, mode, &info))
            continue;
        // A depth of 0 prints no digit, so each line ends in what a request would end in.
        stub_print_message("Mode %3u %c%c: Resolution %ux%u-%s%.0hhu\n", mode,
                           mode == output->Mode->Mode ? '*' : ' ',
                           stub_is_usable_mode(info) ? ' ' : '-', info.HorizontalResolution,
                           info.VerticalResolution, format_name(info.PixelFormat),
                           info.PixelFormat == PixelBitMask ? depth_of(info) : 0);
    }
}

void wait_for_reader() {
    constexpr uint32_t wait_microseconds = 10'000'000;
    stub_output_text("\nPress any key to continue (or wait 10 seconds)\n");
    EFI_INPUT_KEY key;
    const EFI_STATUS status = stub_read_key_with_timeout(wait_microseconds, &key);
    if (status != EFI_SUCCESS && status != EFI_TIMEOUT) {
        stub_print_message(STUB_ERROR "Unable to read key, continuing in 10 seconds\n");
        stub_boot_services()->Stall(wait_microseconds);
    }
}

} // namespace

uint32_t stub_choose_graphics_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
    switch (stub_video_request.kind) {
    case stub_video_mode_number:
        return choose_by_number(output, stub_video_request.mode_or_width);
    case stub_video_resolution:
        return choose_by_resolution(output, stub_video_request);
    case stub_video_auto:
        return choose_largest(output);
    case stub_video_list:
        list_modes(output);
        wait_for_reader();
        break;
    case stub_video_none:
        break;
    }
    return output->Mode->Mode;
}
