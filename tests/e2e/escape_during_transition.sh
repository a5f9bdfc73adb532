#!/usr/bin/env bash
# Escape pressed while the page comes in through a long modal transition
# ends the transition at once, and the player, whose publication lets Escape
# quit, exits with status 0 long before the transition's minute is over.
# While the wipe has not reached it, the middle of the page still shows the
# window's first fill in the page colour.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/escape_transition.vrs")"
wait_for_view "Centred Page"
wait_for_pixel "$WINDOW" 320 240 "#2060A0"
press_key "$WINDOW" Escape
wait_for_exit 10
expect_no_player_left
passed
