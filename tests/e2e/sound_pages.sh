#!/usr/bin/env bash
# The first of two pages plays its sound as it starts, and the sound's end
# goes on to the second page: the player's wave output, captured by ALSA's
# file plugin, holds the whole sound by the time the margins turn from the
# first page's colour to the second's.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

capture_sound sound
start_player "$(winepath -w "$VRS_FIXTURES/sound_pages.vrs")"
wait_for_view "Sound Pages"
wait_for_pixel "$WINDOW" 10 10 "#C04040" 3
wait_for_pixel "$WINDOW" 10 10 "#408040" 10
screenshot "$WINDOW" "$E2E_TMP/second.png"
[ "$(screenshot_colour "$E2E_TMP/second.png" 10 10)" = "#408040" ] || fail "the second page is not shown"
expect_captured sound 0 8000 1
expect_running 1
stop_player
passed
