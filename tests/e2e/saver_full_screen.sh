#!/usr/bin/env bash
# Full screen (the letter s in either case, after a slash or a hyphen) the
# saver plays the publication named after it over the whole screen: the
# saver window takes the full-screen publication's place and shows its start
# page. The first mouse move does not end it; the input of each row does,
# with status 0 and no process left.
set -u
SAVER="$1"
source "$(dirname "$0")/../support/e2e.sh"

page_colour="#2060A0"
read -r screen_width screen_height <<<"$(bounded xdotool getdisplaygeometry)"
# The rows come on descriptor 3: the commands of the loop keep stdin.
while read -r mode input <&3; do
    install_saver "$SAVER" "$VRS_FIXTURES/saver_page.vrs"
    bounded xdotool mousemove 5 5
    start_player "$mode"
    wait_for_view "Screen Saver"
    wait_for_pixel "$WINDOW" 10 10 "$page_colour"
    wait_for_pixel "$WINDOW" $((screen_width / 2)) $((screen_height / 2)) "#FFFFFF"
    read -r x y width height <<<"$(client_geometry "$WINDOW")"
    [ "$x $y $width $height" = "0 0 $screen_width $screen_height" ] ||
        fail "saver window at $x $y, $width x $height: not the whole screen"
    case "$input" in
    moves)
        bounded xdotool mousemove 200 200
        expect_running 1
        for place in "400 400" "600 600" "800 800"; do
            bounded xdotool mousemove $place
            sleep 0.3
        done
        ;;
    click) bounded xdotool click 1 ;;
    key) bounded xdotool key a ;;
    alt) bounded xdotool key alt ;;
    esac
    wait_for_exit 10
    expect_no_player_left
done 3<<EOT
/s moves
-S key
/S click
-s alt
EOT
passed
