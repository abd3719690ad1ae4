#!/usr/bin/env bash
# Builds the image around a kernel. Packs and links anew every time, so the result is never stale,
# and replaces OUT only with a finished image.
# Usage: make-image.sh BUILD_DIR KERNEL KERNEL_BSS_SIZE OUT
set -euo pipefail
here=$(dirname "$0")
source "$here/../tools/common.sh"

build=$1
kernel=$2
bss_text=$3
out=$4

max_size=$(awk '$2 == "BOOT_KERNEL_MAX_SIZE" { print $3 }' "$here/../include/kelvo/layout.h")

fail_too_large() {
    fail "the kernel and its zero-initialised data exceed $max_size bytes:" \
        "use a smaller kernel or check KERNEL_BSS_SIZE"
}

[[ -n $kernel ]] || fail "no kernel given: name its file with KERNEL=<file>"
[[ -f $kernel && -r $kernel ]] || fail "cannot read the kernel '$kernel': name a file with KERNEL="
[[ -s $kernel ]] || fail "the kernel '$kernel' is empty: name a built kernel with KERNEL="

if [[ $bss_text =~ ^0[xX]0*([0-9a-fA-F]+)$ ]]; then
    base=16
elif [[ $bss_text =~ ^0*([0-9]+)$ ]]; then
    base=10
else
    fail "KERNEL_BSS_SIZE is '$bss_text': give the size of the kernel's zero-initialised data" \
        "in bytes, decimal or with 0x"
fi
digits=${BASH_REMATCH[1]}
((${#digits} <= 10)) || fail_too_large # more could overflow the shell's arithmetic
bss_size=$(($base#$digits))
(($(wc -c <"$kernel") + bss_size <= max_size)) || fail_too_large

[[ $out != */ && (-f $out || ! -e $out) ]] || fail "OUT is '$out': name the image's file with OUT="
[[ ! $out -ef $kernel ]] || fail "OUT is the kernel itself: name another file with OUT="

"$here/../tools/build-code.sh" "$build" image_code

work=$(mktemp -d "$build/image.XXXXXX")
staged=
trap 'rm -rf -- "$work" "$staged"' EXIT
"$here/pack-payload.sh" "$kernel" "$work/payload"
"$here/link-image.sh" "$build/arm/code" "$work/payload" "$bss_size" "$work/kelvo"

# Staged beside OUT, so that the last step is a rename within one file system.
staged=$out.$$.tmp
{ mkdir -p -- "$(dirname -- "$out")" && cp -- "$work/kelvo.img" "$staged"; } 2>/dev/null ||
    fail "cannot write '$out': choose a writable place with OUT="
mv -f "$work/kelvo.elf" "$build/kelvo.elf"
mv -f -- "$staged" "$out"
echo "$out: $(wc -c <"$out") bytes; symbols in $build/kelvo.elf"
