#!/usr/bin/env bash
# Builds the image around the test kernel and boots it on both roads. Fails when a boot does.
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

echo
echo "== UEFI firmware starts the same file"
firmware=/usr/share/AAVMF/AAVMF32
echo "An initial RAM disk." >"$out/initrd"
# The firmware's screen controls would clear the terminal, so they are taken out.
boot -M virt,highmem=off -serial stdio -device ramfb -device virtio-rng-pci \
    -drive "if=pflash,format=raw,readonly=on,file=${firmware}_CODE.fd" \
    -drive "if=pflash,format=raw,snapshot=on,file=${firmware}_VARS.fd" \
    -initrd "$out/initrd" -append "console=ttyAMA0 video=efifb:auto" |
    sed -E 's/\x1b\[[0-9;=]*[A-Za-z]|\r//g' || fail "the image did not boot from UEFI firmware"
