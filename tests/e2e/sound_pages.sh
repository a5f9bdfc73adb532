#!/usr/bin/env bash
# The first of two pages plays its sound as it starts, and the sound's end
# goes on to the second page: the player's wave output, captured by ALSA's
# file plugin, holds the whole sound, played four times as one run, by the
# time the margins turn from the first page's colour to the second's.
# The first page shows only while the sound plays, on the real clock: played
# once (a second) it was gone before a busy machine had answered the two
# tool calls that find the window and read its pixel; four times leave room
# for several such answers.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

capture_sound sound
start_player "$(winepath -w "$VRS_FIXTURES/sound_pages_long.vrs")"
wait_for_view "Sound Pages"
wait_for_pixel "$WINDOW" 10 10 "#C04040" 4
wait_for_pixel "$WINDOW" 10 10 "#408040" 10
screenshot "$WINDOW" "$E2E_TMP/second.png"
[ "$(screenshot_colour "$E2E_TMP/second.png" 10 10)" = "#408040" ] || fail "the second page is not shown"
expect_captured sound 0 8000 4
expect_running 1
stop_player
passed
