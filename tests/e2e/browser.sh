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
colours_in() { import -window "$1" -crop "$2" +repage -format %k info:; }

strip_band="40x10+$((host_left + 60))+$((host_top + host_height - 13))"
wait_for_strip() {
    local want="$1" count
    for _ in $(seq 100); do
        count=$(colours_in "$WINDOW" "$strip_band")
        { [ "$want" = busy ] && [ "$count" -gt 1 ]; } && return 0
        { [ "$want" = idle ] && [ "$count" -eq 1 ]; } && return 0
        sleep 0.1
    done
    fail "the status strip does not say it is $want"
}

# Plays the browser pages with the program copied into the folder $1.
play_from() {
    mkdir -p "$1"
    cp "$PLAYER_EXE" "$1/player.exe" || fail "no program $PLAYER_EXE"
    PLAYER_EXE="$1/player.exe" start_player "$(winepath -w "$VRS_FIXTURES/browser_pages.vrs")"
    wait_for_view "Two Pages"
}

mkdir -p "$E2E_TMP/with"
cp "$VRS_BUILD_DIR/tests/VRSOleContainer.dll" "$E2E_TMP/with/" || fail "no control library double"
play_from "$E2E_TMP/with"
wait_for_strip busy
wait_for_pixel "$WINDOW" $((host_left + 100)) $((host_top + 100)) "$double_page"
wait_for_strip idle
expect_running 1
stop_player

play_from "$E2E_TMP/without"
centre_band="160x10+$((host_left + 80))+$((host_top + host_height / 2 - 5))"
for _ in $(seq 50); do
    [ "$(colours_in "$WINDOW" "$centre_band")" -gt 1 ] && break
    sleep 0.1
done
[ "$(colours_in "$WINDOW" "$centre_band")" -gt 1 ] || fail "no message in the browser's window"
[ "$(pixel_colour "$WINDOW" $((host_left + 100)) $((host_top + 100)))" != "$double_page" ] ||
    fail "a control without its library"
expect_running 1
stop_player
passed
