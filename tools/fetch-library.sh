#!/usr/bin/env bash
# Takes a library's sources out of a Debian source package. Needs no root, and leaves the machine's
# own apt set-up alone.
# Usage: fetch-library.sh DIRECTORY SETTING SOURCE_PACKAGE PATTERN
set -euo pipefail
shopt -s extglob
source "$(dirname "$0")/common.sh"

directory=$1
setting=$2
package=$3
pattern=$4

cannot_fetch() {
    fail "cannot fetch the Debian source package $package ($1): name a local copy of the library" \
        "with $setting=<directory>"
}

command -v apt-get >/dev/null || cannot_fetch "no apt-get"
echo "Fetching $(basename "$directory") from the Debian source package $package"

mkdir -p "$(dirname "$directory")"
work=$(realpath "$(mktemp -d "$directory.XXXXXX")")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{sources.d,lists/partial,cache,library}

# The machine's repositories, each asked for its sources in place of its binaries.
eval "$(apt-config shell main_list Dir::Etc::SourceList/f list_directory Dir::Etc::SourceParts/d)"
for file in "$main_list" "$list_directory"*.list "$list_directory"*.sources; do
    [[ -r $file ]] || continue
    sed -E -e '/^\s*deb-src\s/d' -e 's/^\s*deb\s/deb-src /' -e 's/^Types:.*/Types: deb-src/' \
        "$file" >>"$work/sources.d/$(basename "$file")"
done
apt=(apt-get -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")

# Third-party repositories often have no sources, which fails the update and harms nothing.
"${apt[@]}" update >/dev/null 2>&1 || true
(cd "$work" && "${apt[@]}" source --download-only "$package") >/dev/null 2>&1 ||
    cannot_fetch "no repository served it"

tar --extract --file "$work/$package"_*.orig.tar.@(bz2|gz|xz) --directory "$work/library" \
    --no-same-owner --transform 's|.*/||' --wildcards "$pattern" 2>/dev/null ||
    cannot_fetch "unpacking it failed; are bzip2 and xz installed?"
mv -T "$work/library" "$directory"
