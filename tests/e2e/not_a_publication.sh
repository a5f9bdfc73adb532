#!/usr/bin/env bash
# Files that open but hold no readable publication (empty, garbage, a header
# with no root) each give "Cannot find publication file!!" and end the player.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
: > "$dir/empty.vrs"
head -c 4096 /dev/urandom > "$dir/garbage.vrs"
# Format version, one top-level slot, and that slot empty (all bits set).
printf '\x02\x00\x00\x04\x01\x00\x00\x00\xff\xff\xff\xff' > "$dir/no_root.vrs"

for name in empty garbage no_root; do
    start_player "$(winepath -w "$dir/$name.vrs")"
    box=$(wait_for_window '^VRS$') || fail "$name: no message box with caption VRS"
    press_key "$box" Return
    wait_for_exit 20 || fail "$name: player still running after the box was dismissed"
done
echo "e2e: passed"
