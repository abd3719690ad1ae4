#include "boot/decompress/xz_wrapper.h"

#include <xz.h>

namespace {

xz_ret run_decoder(xz_buf* buffer) {
    xz_crc32_init();
    xz_dec* decoder = xz_dec_init(XZ_SINGLE, 0);
    if (decoder == nullptr)
        return XZ_MEM_ERROR;
    const xz_ret result = xz_dec_run(decoder, buffer);
    xz_dec_end(decoder);
    return result;
}

const char* failure_message(xz_ret result) {
    switch (result) {
    case XZ_MEM_ERROR:
        return "XZ decompressor ran out of memory";
    case XZ_FORMAT_ERROR:
        return "Input is not in the XZ format (wrong magic bytes)";
    case XZ_OPTIONS_ERROR:
        return "Input was encoded with settings that are not supported by this XZ decoder";
    case XZ_DATA_ERROR:
    case XZ_BUF_ERROR:
        return "XZ-compressed data is corrupt";
    default:
        return "Bug in the XZ decompressor";
    }
}

} // namespace

int boot_xz_decode_buffer(const uint8_t* input, uint32_t input_size, uint8_t* output,
                          void (*error)(const char* message)) {
    xz_buf buffer = {
        .in = input,
        .in_pos = 0,
        .in_size = input_size,
        .out = output,
        .out_pos = 0,
        .out_size = UINT32_MAX,
    };
    const xz_ret result = run_decoder(&buffer);
    if (result == XZ_STREAM_END)
        return 0;
    error(failure_message(result));
    return -1;
}
