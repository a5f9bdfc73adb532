#!/usr/bin/env bash
# The root of slot 0 becomes the publication only when it is one: the demo
# opens without a message and the player runs on; a root that reads well but
# is a chapter gives "Cannot find publication file!!" and ends the player.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/demo.vrs")"
if wait_for_window '^VRS$' 5 >/dev/null; then
    fail "demo: message box with caption VRS"
fi
kill -0 "$PLAYER_PID" 2>/dev/null || fail "demo: player ended"
kill "$PLAYER_PID" 2>/dev/null
wait_for_exit 20 || fail "demo: player still running after it was stopped"

start_player "$(winepath -w "$VRS_FIXTURES/chapter_root.vrs")"
box=$(wait_for_window '^VRS$') || fail "chapter root: no message box with caption VRS"
press_key "$box" Return
wait_for_exit 20 || fail "chapter root: player still running after the box was dismissed"
echo "e2e: passed"
