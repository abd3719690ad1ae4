#!/usr/bin/env bash
# Packs a kernel into the image's payload: one XZ stream, then the kernel's length.
# Usage: pack-payload.sh KERNEL PAYLOAD
set -euo pipefail
source "$(dirname "$0")/../tools/common.sh"

kernel=$1
payload=$2

# One thread makes one block without size fields. The user's own xz settings must not get in.
unset XZ_OPT XZ_DEFAULTS
{
    xz --threads=1 --check=crc32 --arm --lzma2=preset=6,dict=32MiB <"$kernel"
    write_le32 "$(wc -c <"$kernel")"
} >"$payload"
