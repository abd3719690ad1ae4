#!/usr/bin/env bash
# Fails when the linked image holds an absolute address that nothing will adjust. Such an address
# is right only for an image loaded at 0, and nothing shows the fault but a dead board.
# Usage: check-addresses.sh ELF
set -euo pipefail

{
    arm-none-eabi-nm --print-size "$1" | grep ' boot_start_literals$'
    LC_ALL=C arm-none-eabi-readelf --relocs --wide "$1"
} | awk '
    function hex(digits,    i, value) {
        for (i = 1; i <= length(digits); i++)
            value = value * 16 + index("0123456789abcdef", substr(digits, i, 1)) - 1
        return value
    }
    NR == 1 { literals = hex($1); literals_end = literals + hex($2); next }
    /^Relocation section/ { section = substr($3, 6, length($3) - 6); next }
    $3 !~ /^R_ARM_/ { next }

    $3 ~ /^R_ARM_(NONE|V4BX|CALL|JUMP24|PC24|REL32|ALU_PC_G[012](_NC)?)$/ { next }
    section ~ /^\.(header|size_table|boot_got|debug_.*)$/ { next }
    hex($1) >= literals && hex($1) < literals_end { next }
    {
        printf "error: absolute address of %s at 0x%s in %s (%s): nothing relocates it; " \
               "is there a pointer in an initialiser?\n", $5, $1, section, $3
        failed = 1
    }
    END { exit failed }
' >&2
