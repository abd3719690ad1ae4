# Sourced by the project's scripts.

# Ends the script with one line that says what is wrong and what to do.
fail() {
    echo "error: $*" >&2
    exit 1
}

# require_tool COMMAND DEBIAN_PACKAGE
require_tool() {
    command -v "$1" >/dev/null || fail "$1 is missing: install the package $2, or run 'make setup'"
}

# Runs a command, and shows its output only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || {
        echo "$output" >&2
        return 1
    }
}

# Writes a number as four bytes, the lowest first.
write_le32() {
    local shift
    for shift in 0 8 16 24; do
        printf "\\$(printf %03o $((($1 >> shift) & 0xff)))"
    done
}
