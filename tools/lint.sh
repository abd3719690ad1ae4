#!/usr/bin/env bash
# Checks the C and C++ files: their format, or with clang-tidy those for ARM or for the host.
# Usage: lint.sh format
#        lint.sh arm XZ_EMBEDDED_DIR LIBFDT_DIR
#        lint.sh host HOST_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

# Runs clang-tidy, with these arguments after the file, on each file named on standard input.
tidy_each() {
    quietly xargs --max-procs="$(nproc)" -I{} clang-tidy --quiet {} "$@"
}

case $1 in
format)
    find include boot stub tests \( -name '*.h' -o -name '*.cpp' \) \
        -exec clang-format --dry-run --Werror {} +
    ;;
arm)
    # The compilation database is no use here: clang does not know all of GCC's options.
    find boot stub tests/arm -name '*.cpp' |
        tidy_each -- --target=armv5t-none-eabi -std=c++20 -ffreestanding -fno-exceptions \
            -Wno-unknown-attributes -I. -Iinclude -Iboot/freestanding -isystem "$2" -isystem "$3"
    ;;
host)
    find tests -name '*.cpp' -not -path 'tests/arm/*' | tidy_each -p "$2"
    ;;
*)
    fail "unknown check '$1': use format, arm or host"
    ;;
esac
