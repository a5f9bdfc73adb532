#!/usr/bin/env bash
# A page whose video, an AVI beside the publication with a PCM sound track,
# plays when shown through the player's own decoder: its frames show at the
# video's place, and the player's wave output, captured by ALSA's file
# plugin, holds the whole track.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

capture_sound track
start_player "$(winepath -w "$VRS_FIXTURES/video_sound.vrs")"
wait_for_view "Video Sound"
wait_for_pixel "$WINDOW" 10 10 "#705030" 5
wait_for_pixel "$WINDOW" 110 110 "#808080" 5
wait_for_pixel "$WINDOW" 141 110 "#705030" 2
wait_for_capture track 0 8000 1
expect_running 1
stop_player
passed
