#!/usr/bin/env bash
# The start password typed into the password dialog: a wrong one is refused
# with "Password errata!" and asked again; the right one opens the start
# page.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/centred_page_password.vrs")"
wait_for_password_dialog
type_text "$WINDOW" "wrong"
press_key "$WINDOW" Return
# The refusal box has an empty caption.
wait_for_box "" "Password errata!"
press_key "$BOX" Return

wait_for_password_dialog
type_text "$WINDOW" "secret"
press_key "$WINDOW" Return
wait_for_view "Centred Page"
wait_for_pixel "$WINDOW" 10 10 "#2060A0"
expect_running 1
stop_player
passed
