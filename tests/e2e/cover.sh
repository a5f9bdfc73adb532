#!/usr/bin/env bash
# The publication's cover, 64 x 48 in one colour, shows in an untitled
# pop-up window centred on the screen while the player starts, and goes
# once the first page has shown.
#
# The cover may go two seconds after it appeared, sooner than a busy
# machine lets a driver find and read it: the player runs here from a
# folder of its own beside the search library's stand-in, which holds the
# start while the hold file exists (the publication has a dictionary), so
# the cover stays, with no page over it, until the driver has read it.
# When it goes is checked by the scene tests on the test clock.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

read -r screen_width screen_height <<<"$(bounded xdotool getdisplaygeometry)"
place_player "$E2E_TMP/player" VRSSearch.dll
hold="$E2E_TMP/hold"
touch "$hold"
export VRS_SEARCH_HOLD
VRS_SEARCH_HOLD=$(winepath -w "$hold")
start_player "$(winepath -w "$VRS_FIXTURES/covered_searchable_page.vrs")"

cover_found() {
    geometry=$(bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "^$" \
        getwindowgeometry --shell 2>/dev/null)
    [ -n "$geometry" ] && return 0
    player_running || fail_ended "no cover"
    return 1
}
poll_for 30 cover_found || fail "no cover after 30 s; the player shows $(player_windows)"
cover=$(sed -n 's/^WINDOW=//p' <<<"$geometry")
wait_for_pixel "$cover" 32 24 "#C0A030"
read -r x y width height <<<"$(geometry_from_shell "$geometry")"
[ "$width x $height" = "64 x 48" ] || fail "cover of $width x $height, not 64 x 48"
[ "$x $y" = "$(((screen_width - 64) / 2)) $(((screen_height - 48) / 2))" ] ||
    fail "cover at ($x, $y) on $screen_width x $screen_height"
! window_shown "$(exact_title "Centred Page")" "" || fail "the page showed while the start was held"
rm "$hold"
wait_for_view "Centred Page"
wait_for_window_gone "^$" 10 "$cover"
expect_running 1
stop_player
passed
