#!/usr/bin/env bash
# Escape ends the player, with status 0 and no process left, when the
# publication's flags say so; without the flag the key changes nothing.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

for run in escape_quits centred_page; do
    start_player "$(winepath -w "$VRS_FIXTURES/$run.vrs")"
    wait_for_view "Centred Page"
    wait_for_pixel "$WINDOW" 10 10 "#2060A0"
    press_key "$WINDOW" Escape
    if [ "$run" = escape_quits ]; then
        wait_for_exit 10
        expect_no_player_left
    else
        expect_running 2
        stop_player
    fi
done
passed
