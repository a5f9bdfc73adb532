#!/usr/bin/env bash
# A browser object's window on the first of two pages. Beside the control
# library's double, the window shows the double's page (its colour) under a
# status strip that says "  Connecting....." and then "  Idle"; without the
# library it says "The Internet Browser is not available". The text is read
# by its extent: "  Connecting....." reaches past where "  Idle" ends.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# The page lies at (120, 90) of the client area, the browser at (40, 40) to
# (360, 260) of the page.
host_left=160 host_top=130 host_width=320 host_height=220
double_page="#208040"

# The number of colours in the client rect $2 (WIDTHxHEIGHT+X+Y) of window $1.
# 0 when the window cannot be read.
colours_in() {
    local count
    count=$(bounded import -window "$1" -crop "$2" +repage -format %k info: 2>/dev/null)
    echo "${count:-0}"
}

strip_band="40x10+$((host_left + 60))+$((host_top + host_height - 13))"
# Waits up to 10 s for the status strip to say it is busy or idle.
wait_for_strip() {
    poll_for 10 strip_says "$1" || fail "the status strip does not say it is $1 after 10 s: $SEEN colours"
}

strip_says() {
    SEEN=$(colours_in "$WINDOW" "$strip_band")
    case "$1" in
    busy) [ "$SEEN" -gt 1 ] ;;
    idle) [ "$SEEN" -eq 1 ] ;;
    esac
}

# Plays the browser pages with the program copied into the folder $1,
# beside the doubles named after it.
play_from() {
    place_player "$@"
    start_player "$(winepath -w "$VRS_FIXTURES/browser_pages.vrs")"
    wait_for_view "Two Pages"
}

play_from "$E2E_TMP/with" VRSOleContainer.dll
wait_for_strip busy
wait_for_pixel "$WINDOW" $((host_left + 100)) $((host_top + 100)) "$double_page"
wait_for_strip idle
expect_running 1
stop_player

play_from "$E2E_TMP/without"
centre_band="160x10+$((host_left + 80))+$((host_top + host_height / 2 - 5))"
shows_message() { [ "$(colours_in "$WINDOW" "$centre_band")" -gt 1 ]; }
poll_for 5 shows_message || fail "no message in the browser's window after 5 s"
[ "$(pixel_colour "$WINDOW" $((host_left + 100)) $((host_top + 100)))" != "$double_page" ] ||
    fail "a control without its library"
expect_running 1
stop_player
passed
