#!/usr/bin/env bash
# A well-formed container whose root is of no known class holds no readable
# publication: "Cannot find publication file!!", then the player ends.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

expect_no_publication "$(winepath -w "$VRS_FIXTURES/unknown_root.vrs")"
passed
