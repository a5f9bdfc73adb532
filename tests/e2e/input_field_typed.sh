#!/usr/bin/env bash
# The first of two pages holds a field that has the keyboard from the start:
# typing 1 and Enter stores it in the field's variable, and the key's
# trigger, whose condition asks for 1, goes on to the second page.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/input_field.vrs")"
wait_for_view "Two Pages"
wait_for_pixel "$WINDOW" 10 10 "#C04040" 10
type_text "$WINDOW" "1"
press_key "$WINDOW" Return
wait_for_pixel "$WINDOW" 10 10 "#408040" 10
expect_running 1
stop_player
passed
