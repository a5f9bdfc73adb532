#!/usr/bin/env bash
# A publication path that does not exist: the player shows the warning box
# "Cannot find publication file!!" under the caption "VRS" and ends once it is
# dismissed.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player 'C:\no\such\folder\missing.vrs'
box=$(wait_for_window '^VRS$') || fail "no message box with caption VRS"
press_key "$box" Return
wait_for_exit 20 || fail "player still running after the box was dismissed"
echo "e2e: passed"
