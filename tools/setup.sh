#!/usr/bin/env bash
# Installs the Debian packages that are missing for building, running and testing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

packages=(
    cmake ninja-build gcc-arm-none-eabi binutils-arm-none-eabi xz-utils bzip2 # the image
    qemu-system-arm seabios qemu-efi-arm u-boot-qemu swtpm                    # machines
    g++ libgtest-dev libgmock-dev libunicorn-dev clang-format clang-tidy      # tests
)

if ! command -v dpkg-query >/dev/null; then
    echo "Not a Debian machine: taking the equivalents of ${packages[*]} to be installed."
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    state=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) || true
    [[ $state == installed ]] || missing+=("$package")
done
((${#missing[@]} > 0)) || exit 0

as_root=()
if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "sudo is missing: as root, install ${missing[*]}"
    as_root=(sudo)
fi

echo "Installing missing packages${as_root:+ through sudo}: ${missing[*]}"
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
# One unreachable repository fails the update, though the others may have all that is needed.
quietly "${apt[@]}" update || true
quietly "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" ||
    fail "apt-get could not install ${missing[*]}: see its output above"
