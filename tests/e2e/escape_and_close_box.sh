#!/usr/bin/env bash
# Escape and the close box (Alt+F4) each end the player, in a run of its own,
# with status 0 and no process left, when the publication's flags say so;
# without the flag the key changes nothing and the window stays.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# The rows come on descriptor 3: the commands of the loop keep stdin.
while read -r fixture key quits <&3; do
    start_player "$(winepath -w "$VRS_FIXTURES/$fixture.vrs")"
    wait_for_view "Centred Page"
    wait_for_pixel "$WINDOW" 10 10 "#2060A0"
    press_key "$WINDOW" "$key"
    if [ "$quits" = quits ]; then
        wait_for_exit 10
        expect_no_player_left
    else
        expect_running 2
        wait_for_view "Centred Page" 1
        stop_player
    fi
done 3<<EOT
escape_quits Escape quits
centred_page Escape stays
close_quits alt+F4 quits
centred_page alt+F4 stays
EOT
passed
