#!/usr/bin/env bash
# A publication path that does not exist: the player shows the warning box
# "Cannot find publication file!!" under the caption "VRS" and ends once it is
# dismissed.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

expect_no_publication 'C:\no\such\folder\missing.vrs'
passed
