#!/usr/bin/env bash
# The root of slot 0 becomes the publication only when it is one: the demo
# opens without a message and the player runs on; a root that reads well but
# is a chapter gives "Cannot find publication file!!" and ends the player.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/demo.vrs")"
expect_running 5
stop_player

expect_no_publication "$(winepath -w "$VRS_FIXTURES/chapter_root.vrs")"
passed
