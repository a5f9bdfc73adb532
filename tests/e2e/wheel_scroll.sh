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

# Waits up to 5 s for a screenshot of the window, kept in the file $1, that
# shows the marker's top and bottom edges scrolled up by $2 pixels, and its
# left and right edges where they were: the scroll is drawn in parts.
wait_for_marker() {
    poll_for 5 marker_shown "$@" || fail "$SEEN after 5 s"
}

# The check of wait_for_marker.
marker_shown() {
    local x y colour seen
    screenshot "$WINDOW" "$1"
    while read -r x y colour <&3; do
        y=$((y - $2))
        colour=${colour/ground/$ground}
        colour=${colour/marker/$marker}
        seen=$(screenshot_colour "$1" "$x" "$y")
        if [ "$seen" != "$colour" ]; then
            SEEN="pixel ($x, $y) of the screenshot after $2 pixels is '$seen', not $colour"
            return 1
        fi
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
    focus_window "$WINDOW"
    bounded xdotool mousemove --window "$WINDOW" 400 300 click 5
}

start_player "$(winepath -w "$VRS_FIXTURES/tall_page.vrs")"
wait_for_view "Tall Page"
wait_for_pixel "$WINDOW" 250 200 "$marker"
wait_for_marker "$E2E_TMP/before.png" 0

for notches in 1 2; do
    wheel_down
    wait_for_pixel "$WINDOW" 250 $((200 - 20 * notches)) "$marker" 5
    wait_for_marker "$E2E_TMP/after_$notches.png" $((20 * notches))
done

expect_running 1
stop_player
passed
