#!/usr/bin/env bash
# A page whose video plays an AVI beside the publication through the
# system's MCI video device, stretched into the view's child window over
# the video's rect: the screenshot shows the AVI's grey, drawn at twice its
# size, to the rect's corners and the page around it.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/video_mci.vrs")"
wait_for_view "Video MCI"
wait_for_pixel "$WINDOW" 10 10 "#705030" 5
wait_for_pixel "$WINDOW" 200 175 "#C0C0C0" 10
wait_for_pixel "$WINDOW" 105 105 "#C0C0C0" 2
screenshot "$WINDOW" "$E2E_TMP/video.png"
[ "$(screenshot_colour "$E2E_TMP/video.png" 295 245)" = "#C0C0C0" ] || fail "the picture does not fill the rect"
[ "$(screenshot_colour "$E2E_TMP/video.png" 305 175)" = "#705030" ] || fail "the picture spills over the rect"
expect_running 1
stop_player
passed
