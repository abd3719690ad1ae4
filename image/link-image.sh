#!/usr/bin/env bash
# Links the compiled code around a payload into NAME.elf and NAME.img.
# Usage: link-image.sh CODE_DIR PAYLOAD KERNEL_BSS_SIZE NAME [LINKER_ARGUMENT...]
# A library among the arguments takes precedence over the decoder, the stub and what they use.
set -euo pipefail
here=$(dirname "$0")

code=$1
payload=$2
bss_size=$3
name=$4
shift 4

trap 'rm -f "$name.payload.o"' EXIT
arm-none-eabi-gcc -march=armv4 -DPAYLOAD_FILE='"/dev/stdin"' -c "$here/payload.S" \
    -o "$name.payload.o" <"$payload"

# --fix-v4bx: the compiler returns with bx, which ARMv4 lacks, and leaves that to the linker.
# --emit-relocs: for check-addresses.sh.
arm-none-eabi-ld --script "$code/image.ld" --gc-sections --fix-v4bx --emit-relocs \
    --no-warn-rwx-segments --fatal-warnings --defsym boot_kernel_bss_size="$bss_size" \
    -o "$name.elf" "$name.payload.o" --start-group \
    "$code"/lib{headers,boot,decompress}.a "$@" "$code"/lib{decoder,stub,fdt,freestanding}.a \
    "$(arm-none-eabi-gcc -print-libgcc-file-name)" --end-group

"$here/check-addresses.sh" "$name.elf"
arm-none-eabi-objcopy --output-target binary "$name.elf" "$name.img"
