#!/usr/bin/env bash
# Files that open but hold no readable publication (empty, garbage, a header
# with no root) each give "Cannot find publication file!!" and end the player.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# $1 bytes of a fixed pseudo-random sequence (a linear congruential
# generator), the same on every run.
garbage() {
    local x=1 byte bytes=""
    for _ in $(seq "$1"); do
        x=$(((x * 1103515245 + 12345) & 0x7FFFFFFF))
        printf -v byte '\\%03o' $(((x >> 16) & 0xFF))
        bytes+=$byte
    done
    printf "$bytes"
}

: >"$E2E_TMP/empty.vrs"
garbage 4096 >"$E2E_TMP/garbage.vrs"
# Format version, one top-level slot, and that slot empty (all bits set).
printf '\x02\x00\x00\x04\x01\x00\x00\x00\xff\xff\xff\xff' >"$E2E_TMP/no_root.vrs"

for name in empty garbage no_root; do
    expect_no_publication "$(winepath -w "$E2E_TMP/$name.vrs")"
done
passed
