#!/usr/bin/env bash
# The helpers of tests/support/e2e.sh on test-side programs of known
# behaviour: a window of known size and colour ($1) is found, measured, read,
# photographed and closed by Alt+F4; a wait for what it never shows runs out
# in its own time and says what it saw; a program that faults ($2) ends at
# once with the fault's code.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../../support/e2e.sh"

start_player 200 100 2050A0
wait_for_window '^Test window$'
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width x $height" = "200 x 100" ] || fail "client area $width x $height, not 200 x 100"
wait_for_pixel "$WINDOW" 0 0 "#2050A0"
wait_for_pixel "$WINDOW" 199 99 "#2050A0"

# Runs the wait given in a shell of its own, which it must fail within $1 s
# with a message that holds $2. The waits below have a bound of 2 s; the
# rest allows for the last try and the listing of what was seen, a few
# xdotool or import calls that take seconds each on a busy machine.
expect_wait_fails() {
    local within="$1" holds="$2" started message
    shift 2
    started=$(e2e_now)
    message=$( ("$@") 2>&1) && fail "$* did not fail"
    (($(e2e_now) - started <= within * 1000)) || fail "$* took more than $within s to fail"
    [[ $message == *"$holds"* ]] || fail "$* failed with '$message', which does not say '$holds'"
}
expect_wait_fails 15 "the player shows 'Test window' ($WINDOW)" wait_for_window '^No such window$' 2
expect_wait_fails 15 "is '#2050A0', not #000000, after 2 s" wait_for_pixel "$WINDOW" 0 0 "#000000" 2
expect_wait_fails 15 "still running after 2 s; it shows 'Test window'" wait_for_end 2

screenshot "$WINDOW" "$E2E_TMP/window.png"
size=$(identify -format '%wx%h' "$E2E_TMP/window.png")
[ "$size" = "200x100" ] || fail "screenshot of $size, not 200x100"
close_window "$WINDOW"
wait_for_exit
expect_no_player_left

PLAYER_EXE="$2"
start_player
wait_for_end 10
[ "$PLAYER_STATUS" -eq 5 ] || fail "the faulting program ended with status $PLAYER_STATUS, not 5"
passed
