#!/usr/bin/env bash
# The helpers of tests/support/e2e.sh on test-side programs of known
# behaviour: a window of known size and colour ($1) is found, measured, read,
# photographed and closed by Alt+F4; a program that faults ($2) ends at once
# with the fault's code.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../../support/e2e.sh"

start_player 200 100 2050A0
wait_for_window '^Test window$'
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width x $height" = "200 x 100" ] || fail "client area $width x $height, not 200 x 100"
wait_for_pixel "$WINDOW" 0 0 "#2050A0"
wait_for_pixel "$WINDOW" 199 99 "#2050A0"
screenshot "$WINDOW" "$E2E_TMP/window.png"
size=$(identify -format '%wx%h' "$E2E_TMP/window.png")
[ "$size" = "200x100" ] || fail "screenshot of $size, not 200x100"
close_window "$WINDOW"
wait_for_exit
expect_no_player_left

PLAYER_EXE="$2"
start_player
wait_for_end 10
[ "$PLAYER_STATUS" -eq 5 ] || fail "the faulting program ended with status $PLAYER_STATUS, not 5"
passed
