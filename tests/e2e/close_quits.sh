#!/usr/bin/env bash
# The close box (Alt+F4) ends the player, with status 0 and no process left,
# when the publication's flags say so; without the flag the window stays.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

for run in close_quits centred_page; do
    start_player "$(winepath -w "$VRS_FIXTURES/$run.vrs")"
    wait_for_view "Centred Page"
    wait_for_pixel "$WINDOW" 10 10 "#2060A0"
    close_window "$WINDOW"
    if [ "$run" = close_quits ]; then
        wait_for_exit 10
        expect_no_player_left
    else
        expect_running 2
        wait_for_view "Centred Page" 1
        stop_player
    fi
done
passed
