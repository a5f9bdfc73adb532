#!/usr/bin/env bash
# A user's clicks on the demo's menu: the hot spot whose condition is false
# leaves the menu as it is, then the first button shows the red page. Each
# page is checked on a screenshot of the window, at points away from the
# menu's controls (DemoLockedHotSpot 40,240-240,300 and DemoRedButton
# 40,40-240,100; DemoMenuColour 0x00906030, DemoRedColour 0x000000C0).
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# Fails unless the screenshot $1 shows the colour $2 at every point away
# from the controls.
expect_page() {
    local point colour
    for point in "0 0" "320 240" "639 479" "600 20"; do
        read -r x y <<<"$point"
        colour=$(screenshot_colour "$1" "$x" "$y")
        [ "$colour" = "$2" ] || fail "pixel ($x, $y) of the screenshot is '$colour', not $2"
    done
}

start_player "$(winepath -w "$VRS_FIXTURES/demo.vrs")"
wait_for_view "VRS Demo"
wait_for_pixel "$WINDOW" 320 240 "#306090"

click_at "$WINDOW" 140 270
sleep 1
screenshot "$WINDOW" "$E2E_TMP/locked.png"
expect_page "$E2E_TMP/locked.png" "#306090"

click_at "$WINDOW" 140 70
wait_for_pixel "$WINDOW" 320 240 "#C00000"
screenshot "$WINDOW" "$E2E_TMP/red.png"
expect_page "$E2E_TMP/red.png" "#C00000"

expect_running 1
close_window "$WINDOW"
wait_for_exit 10
passed
