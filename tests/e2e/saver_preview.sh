#!/usr/bin/env bash
# The preview (/p with a window) makes the saver window, of class
# "WindowsScreenSaverClass", as a child that fills the window given, keeps it
# until that window goes and then ends with status 0. The window comes from
# preview_host, which runs the saver and names its child in its title. (What
# the preview paints, the cover picture, is checked in the saver's own tests:
# Wine draws no child window of another process.)
set -u
SAVER="$1"
source "$(dirname "$0")/../support/e2e.sh"

install_saver "$SAVER" "$VRS_FIXTURES/saver_cover.vrs"
saver_path=$(winepath -w "$PLAYER_EXE")
PLAYER_EXE="$E2E_PROGRAMS/preview_host.exe"
start_player "$saver_path"
wait_for_window "$(exact_title "Preview host: WindowsScreenSaverClass 320x240")"
expect_running 1
close_window "$WINDOW"
wait_for_exit 10
passed
