#!/usr/bin/env bash
# Builds a target of the cross-compiled tree in BUILD_DIR/arm, fetching the two libraries first
# unless XZ_EMBEDDED_DIR and LIBFDT_DIR name local copies.
# Usage: build-code.sh BUILD_DIR TARGET
set -euo pipefail
here=$(dirname "$0")
source "$here/common.sh"

build=$1
target=$2

# Prints the absolute path of a library's sources.
# Usage: find_library SETTING NAME SOURCE_PACKAGE PATTERN FILE_THAT_IT_HAS
find_library() {
    local setting=$1 name=$2 package=$3 pattern=$4 file=$5
    local directory=${!setting:-$build/libraries/$name}
    if [[ -z ${!setting:-} && ! -d $directory ]]; then
        "$here/fetch-library.sh" "$directory" "$setting" "$package" "$pattern" >&3 || exit 1
    fi
    [[ -f $directory/$file ]] ||
        fail "no $file in '$directory': point $setting at the .c and .h files of $name"
    realpath -- "$directory"
}

require_tool cmake cmake
require_tool ninja ninja-build
require_tool xz xz-utils
require_tool arm-none-eabi-g++ gcc-arm-none-eabi
require_tool arm-none-eabi-ld binutils-arm-none-eabi

exec 3>&1
xz=$(find_library XZ_EMBEDDED_DIR xz-embedded busybox '*/archival/libarchive/unxz/*.[ch]' xz.h)
fdt=$(find_library LIBFDT_DIR libfdt arm-trusted-firmware '*/lib/libfdt/*.[ch]' libfdt.h)

# Flags meant for the host's compiler must not change the image.
unset CFLAGS CXXFLAGS ASMFLAGS LDFLAGS CPATH C_INCLUDE_PATH CPLUS_INCLUDE_PATH CMAKE_BUILD_TYPE
quietly cmake -S "$here/.." -B "$build/arm" -G Ninja \
    -DXZ_EMBEDDED_DIR="$xz" -DLIBFDT_DIR="$fdt"
quietly cmake --build "$build/arm" --target "$target"
