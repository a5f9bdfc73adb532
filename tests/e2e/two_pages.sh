#!/usr/bin/env bash
# The first of two pages goes on to the second by itself 3.3 s after it
# started: the margins show the first page's colour, then the second's.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/two_pages.vrs")"
wait_for_view "Two Pages"
wait_for_pixel "$WINDOW" 10 10 "#C04040" 3
wait_for_pixel "$WINDOW" 10 10 "#408040" 10
wait_for_pixel "$WINDOW" 320 240 "#FFFFFF"
expect_running 1
stop_player
passed
