#!/usr/bin/env bash
# The bundled demo as a user meets it: scripts/play.sh's own command plays
# the tour; once its cover has gone, a user clicks through three of its
# pages from the title page and back, doing on each what its page offers,
# and a screenshot of each page is saved into TOUR_SCREENSHOTS (default
# build/tour-screenshots). Colours and points are those of
# tests/support/fixtures/Tour.h: the title page's ground 0x00804020, each
# page's ground at (16, 440), the buttons of the text, field and pictures
# pages at (190, 154), (450, 154) and (190, 220), the back button at
# (530, 442).
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"
shots="${TOUR_SCREENSHOTS:-$VRS_BUILD_DIR/tour-screenshots}"
mkdir -p "$shots"

# Waits up to 10 s for the cover, the player's untitled window, to go.
wait_for_no_cover() { wait_for_window_gone "^$" 10; }

# Clicks the button at ($1, $2) of the title page and waits for the page
# whose ground is $3.
visit() {
    click_at "$WINDOW" "$1" "$2"
    wait_for_pixel "$WINDOW" 16 440 "$3"
}

# Saves the screenshot of the page as $1.png and goes back to the title page.
shoot_and_go_back() {
    screenshot "$WINDOW" "$shots/$1.png"
    click_at "$WINDOW" 530 442
    wait_for_pixel "$WINDOW" 16 440 "#204080"
}

echo "e2e: $(basename "$PLAYER_EXE") as scripts/play.sh plays the bundled demo" >&2
vrs_play "$PLAYER_EXE" >"$E2E_TMP/player.log" 2>&1 </dev/null &
PLAYER_PID=$!
wait_for_view "VRS Player Tour"
read -r _ _ width height <<<"$(client_geometry "$WINDOW")"
[ "$width x $height" = "640 x 480" ] || fail "client area $width x $height, not 640 x 480"
wait_for_no_cover
wait_for_pixel "$WINDOW" 16 440 "#204080"
screenshot "$WINDOW" "$shots/title.png"

# The text page; a click on its link shows the note (0x0060D0F0).
visit 190 154 "#F8F0E0"
click_at "$WINDOW" 60 100
wait_for_pixel "$WINDOW" 530 94 "#F0D060"
shoot_and_go_back text

# The field page: the answer typed into the field that has the focus, and
# Enter, show the badge (0x0040A040).
visit 450 154 "#D0E0F0"
type_text "$WINDOW" 1
press_key "$WINDOW" Return
wait_for_pixel "$WINDOW" 64 244 "#40A040"
shoot_and_go_back field

# The pictures page: the BMP's first square, the PNG and the JPEG.
visit 190 220 "#404040"
wait_for_pixel "$WINDOW" 320 132 "#40C040"
wait_for_pixel "$WINDOW" 64 92 "#C00000"
wait_for_pixel "$WINDOW" 536 132 "#A0A0A0"
shoot_and_go_back pictures

expect_running 1
press_key "$WINDOW" Escape
wait_for_exit 10
passed
