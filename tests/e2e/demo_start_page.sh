#!/usr/bin/env bash
# The demo's start page shows in the window titled as the publication: a page
# without objects is white, and the window is at least the 640 x 480 of its
# client area. The close box ends the player, as the demo's flags say.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/demo.vrs")"
wait_for_view "VRS Demo"
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width" -ge 640 ] && [ "$height" -ge 480 ] || fail "client area $width x $height, smaller than 640 x 480"
wait_for_pixel "$WINDOW" 320 240 "#FFFFFF"
wait_for_pixel "$WINDOW" 10 10 "#FFFFFF"
close_window "$WINDOW"
wait_for_exit 10
passed
