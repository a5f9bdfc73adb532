#!/usr/bin/env bash
# Escape, or the close box's command, given while the page comes in through
# a long modal transition ends the transition at once, and the player, whose
# publication lets both quit, exits with status 0 long before the
# transition's minute is over. While the wipe has not reached it, the middle
# of the page still shows the window's first fill in the page colour. The
# close box is the window's system command SC_CLOSE, posted to it as the
# taskbar's close posts it: the loop of a modal transition dispatches no key,
# so Alt+F4 would wait for it to end.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# The rows come on descriptor 3: the commands of the loop keep stdin.
while read -r how <&3; do
    start_player "$(winepath -w "$VRS_FIXTURES/escape_transition.vrs")"
    wait_for_view "Centred Page"
    wait_for_pixel "$WINDOW" 320 240 "#2060A0"
    if [ "$how" = escape ]; then
        press_key "$WINDOW" Escape
    else
        post_close_command "Centred Page"
    fi
    wait_for_exit 10
    expect_no_player_left
done 3<<EOT
escape
close
EOT
passed
