#!/usr/bin/env bash
# A user turns the mouse wheel over the window of a page taller than it: each
# notch toward the user scrolls the page 20 pixels down. The tall page
# (TallPageColour 0x00308050) shows its marker (TallPageMarker
# 200,200-300,300, TallPageMarkerColour 0x002030C0) in the window at
# (200, 200 - 20 n) after n notches, checked on a screenshot of the window.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

ground="#508030"
marker="#C03020"

# Fails unless the screenshot $1 shows the marker's top and bottom edges
# scrolled up by $2 pixels, and its left and right edges where they were.
expect_marker() {
    local x y colour
    while read -r x y colour <&3; do
        y=$((y - $2))
        colour=${colour/ground/$ground}
        colour=${colour/marker/$marker}
        [ "$(screenshot_colour "$1" "$x" "$y")" = "$colour" ] ||
            fail "pixel ($x, $y) of the screenshot after $2 pixels is '$(screenshot_colour "$1" "$x" "$y")', not $colour"
    done 3<<EOT
250 199 ground
250 200 marker
250 299 marker
250 300 ground
199 250 ground
200 250 marker
299 250 marker
300 250 ground
EOT
}

# Turns the wheel one notch toward the user with the pointer over the
# window, which has the keyboard focus (the wheel's messages go to it).
wheel_down() {
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
    xdotool mousemove --window "$WINDOW" 400 300 click 5
}

start_player "$(winepath -w "$VRS_FIXTURES/tall_page.vrs")"
wait_for_view "Tall Page"
wait_for_pixel "$WINDOW" 250 200 "$marker"
screenshot "$WINDOW" "$E2E_TMP/before.png"
expect_marker "$E2E_TMP/before.png" 0

for notches in 1 2; do
    wheel_down
    wait_for_pixel "$WINDOW" 250 $((200 - 20 * notches)) "$marker" 5
    sleep 0.5
    screenshot "$WINDOW" "$E2E_TMP/after_$notches.png"
    expect_marker "$E2E_TMP/after_$notches.png" $((20 * notches))
done

expect_running 1
stop_player
passed
