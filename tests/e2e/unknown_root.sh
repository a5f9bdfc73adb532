#!/usr/bin/env bash
# A well-formed container whose root is of no known class holds no readable
# publication: "Cannot find publication file!!", then the player ends.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/unknown_root.vrs")"
box=$(wait_for_window '^VRS$') || fail "no message box with caption VRS"
press_key "$box" Return
wait_for_exit 20 || fail "player still running after the box was dismissed"
echo "e2e: passed"
