#!/usr/bin/env bash
# Builds a target of the host's tree in BUILD_DIR/host. The cross-compiled tree must exist.
# Usage: build-host.sh BUILD_DIR TARGET
set -euo pipefail
here=$(dirname "$0")
source "$here/common.sh"

build=$(realpath -- "$1")
target=$2

echo "Building for the host"
quietly cmake -S "$here/../tests" -B "$build/host" -G Ninja -DARM_BUILD_DIR="$build/arm"
quietly cmake --build "$build/host" --target "$target"
