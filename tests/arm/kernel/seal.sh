#!/usr/bin/env bash
# Makes a test kernel of any size: the flat code, then any file, with the length and checksum of
# the whole written where the code looks for them.
# Usage: seal.sh KERNEL_CODE BALLAST KERNEL
set -euo pipefail
source "$(dirname "$0")/../../../tools/common.sh"

code=$1
ballast=$2
kernel=$3
seal_offset=16
seal_end=24

checked_bytes() {
    tail --bytes=+$((seal_end + 1)) "$code"
    cat "$ballast"
}

read -r checksum length < <(checked_bytes | cksum)
{
    head --bytes=$seal_offset "$code"
    write_le32 $((seal_end + length))
    write_le32 "$checksum"
    checked_bytes
} >"$kernel"
