#!/usr/bin/env bash
# A publication that asks one password at start-up ends at once, without a
# message, when the question is cancelled; nobody answers it yet, so every
# question counts as cancelled. The same publication without the password
# runs on. (A message box would hold the player until it is answered.)
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/no_start_password.vrs")"
expect_running 5
stop_player

start_player "$(winepath -w "$VRS_FIXTURES/start_password.vrs")"
wait_for_exit 10
passed
