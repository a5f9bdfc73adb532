#!/usr/bin/env bash
# /c shows the settings dialog, which says the saver has none; Escape leaves
# it open, its OK button (Return) closes it and the saver ends with status 0.
set -u
SAVER="$1"
source "$(dirname "$0")/../support/e2e.sh"

install_saver "$SAVER" "$VRS_FIXTURES/saver_page.vrs"
start_player /c
wait_for_box Informazioni "Questo screen saver non ha impostazioni"
press_key "$BOX" Escape
expect_running 1
wait_for_window "$(exact_title Informazioni)" 1
press_key "$BOX" Return
wait_for_exit 10
passed
