#!/usr/bin/env bash
# The demo's start page shows in the window titled as the publication: its
# page is as large as the 640 x 480 client area, so no margin shows, and its
# background fills it with the menu's colour (DemoMenuColour, 0x00906030)
# away from its buttons. The close box ends the player, as the demo's flags
# say.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/demo.vrs")"
wait_for_view "VRS Demo"
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width x $height" = "640 x 480" ] || fail "client area $width x $height, not 640 x 480"
for point in "0 0" "320 240" "639 479"; do
    wait_for_pixel "$WINDOW" $point "#306090"
done
close_window "$WINDOW"
wait_for_exit 10
passed
