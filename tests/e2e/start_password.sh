#!/usr/bin/env bash
# A publication that asks one password at start-up shows the password
# dialog; Annulla ends the run at once, without a message. The same
# publication without the password runs on without asking. (A message box
# would hold the player until it is answered.)
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/no_start_password.vrs")"
expect_running 5
bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "$(exact_title "Varossa 4.0")" >/dev/null 2>&1 &&
    fail "the publication without a password asks one"
stop_player

start_player "$(winepath -w "$VRS_FIXTURES/start_password.vrs")"
wait_for_password_dialog
# Tab to Ok, Tab to Annulla, which space presses.
press_key "$WINDOW" "Tab"
press_key "$WINDOW" "Tab"
press_key "$WINDOW" "space"
wait_for_exit 10
passed
