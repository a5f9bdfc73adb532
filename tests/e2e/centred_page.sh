#!/usr/bin/env bash
# A page of 400 x 300 that may not grow, in a client area of exactly
# 640 x 480: centred at (120, 90), white inside (it has no objects), with
# margins in the page colour on every side.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

page_colour="#2060A0"
start_player "$(winepath -w "$VRS_FIXTURES/centred_page.vrs")"
wait_for_view "Centred Page"
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width x $height" = "640 x 480" ] || fail "client area $width x $height, not 640 x 480"
# The rows come on descriptor 3: the commands of the loop keep stdin.
while read -r x y colour <&3; do
    wait_for_pixel "$WINDOW" "$x" "$y" "$colour"
done 3<<EOT
0 0 $page_colour
119 240 $page_colour
120 240 #FFFFFF
320 240 #FFFFFF
519 240 #FFFFFF
520 240 $page_colour
320 89 $page_colour
320 90 #FFFFFF
320 389 #FFFFFF
320 390 $page_colour
639 479 $page_colour
EOT
expect_running 1
stop_player
passed
