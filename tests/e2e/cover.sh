#!/usr/bin/env bash
# The publication's cover, 64 x 48 in one colour, shows in an untitled
# pop-up window centred on the screen while the player starts, and goes
# once the first page has shown for two seconds.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

read -r screen_width screen_height <<<"$(bounded xdotool getdisplaygeometry)"
start_player "$(winepath -w "$VRS_FIXTURES/covered_page.vrs")"
# The cover may go two seconds after the first page shows, and on a busy
# machine each call of a tool takes about a second: the driver reads it in
# as few calls as it can. The displays' window manager keeps no window above
# the others, so the view may lie over the cover: the call that finds the
# cover also raises it and reads where it lies, and the next reads its pixel.
cover_found() {
    geometry=$(bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "^$" \
        windowraise getwindowgeometry --shell 2>/dev/null)
    [ -n "$geometry" ] && return 0
    player_running || fail_ended "no cover"
    return 1
}
poll_for 10 cover_found || fail "no cover after 10 s; the player shows $(player_windows)"
cover=$(sed -n 's/^WINDOW=//p' <<<"$geometry")
wait_for_pixel "$cover" 32 24 "#C0A030"
read -r x y width height <<<"$(geometry_from_shell "$geometry")"
[ "$width x $height" = "64 x 48" ] || fail "cover of $width x $height, not 64 x 48"
[ "$x $y" = "$(((screen_width - 64) / 2)) $(((screen_height - 48) / 2))" ] ||
    fail "cover at ($x, $y) on $screen_width x $screen_height"
wait_for_view "Centred Page"
wait_for_window_gone "^$" 10 "$cover"
expect_running 1
stop_player
passed
