#!/usr/bin/env bash
# Builds the image around the test kernel and boots it in QEMU. Fails when the boot does.
# Usage: demo.sh ARM_BUILD_DIR OUTPUT_DIR
set -euo pipefail
root=$(dirname "$0")/..
source "$root/tools/common.sh"

arm=$1
out=$2

# The test kernel reports through semihosting, and its verdict is the emulator's exit status.
boot() {
    timeout --foreground 60 qemu-system-arm -cpu cortex-a15 -m 512 -nic none -display none \
        -monitor none -semihosting -no-reboot -kernel "$out/kelvo.img" "$@" </dev/null 2>&1
}

mkdir -p "$out"
"$root/image/pack-payload.sh" "$arm/tests/arm/kernel.bin" "$out/payload"
"$root/image/link-image.sh" "$arm/code" "$out/payload" 0x4000 "$out/kelvo"

echo "== A boot loader jumps to $out/kelvo.img"
boot -M virt || fail "the image did not boot from a boot loader"
