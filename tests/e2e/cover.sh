#!/usr/bin/env bash
# The publication's cover, 64 x 48 in one colour, shows in an untitled
# pop-up window centred on the screen while the player starts, and goes
# once the first page has shown for two seconds.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

start_player "$(winepath -w "$VRS_FIXTURES/covered_page.vrs")"
wait_for_window "^$" 10
cover=$WINDOW
read -r x y width height <<<"$(client_geometry "$cover")"
[ "$width x $height" = "64 x 48" ] || fail "cover of $width x $height, not 64 x 48"
eval "$(xdotool getdisplaygeometry --shell)"
[ "$x $y" = "$(((WIDTH - 64) / 2)) $(((HEIGHT - 48) / 2))" ] || fail "cover at ($x, $y) on $WIDTH x $HEIGHT"
# The displays' window manager keeps no window above the others, so the view
# may lie over the cover: the driver raises the cover to read it.
xdotool windowraise "$cover" 2>/dev/null
wait_for_pixel "$cover" 32 24 "#C0A030"
wait_for_view "Centred Page"
for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "^$" 2>/dev/null | grep -qx "$cover" || break
    sleep 0.1
done
xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "^$" 2>/dev/null | grep -qx "$cover" &&
    fail "the cover is still shown after 10 s"
expect_running 1
stop_player
passed
