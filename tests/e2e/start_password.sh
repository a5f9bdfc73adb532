#!/usr/bin/env bash
# A publication that asks one password at start-up ends at once, without a
# message, when the question is cancelled; nobody answers it yet, so every
# question counts as cancelled.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/start_password.vrs")"
wait_for_exit 30 || fail "player still running after the start password was cancelled"
xdotool search --name '^VRS$' >/dev/null 2>&1 && fail "a message box was shown"
echo "e2e: passed"
