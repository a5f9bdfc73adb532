#!/usr/bin/env bash
# The preview (/p with a window) paints the cover picture of the publication
# named after the saver stretched over the whole window, black when the
# publication has no cover, and ends with its window (status 0). The window
# comes from preview_host, which runs the saver.
set -u
SAVER="$1"
source "$(dirname "$0")/../support/e2e.sh"

# The cover is two pixels, red and blue, stretched over the 320 x 240 host.
# The rows come on descriptor 3: the commands of the loop keep stdin.
while read -r fixture left right <&3; do
    install_saver "$SAVER" "$VRS_FIXTURES/$fixture.vrs"
    saver_path=$(winepath -w "$PLAYER_EXE")
    PLAYER_EXE="$E2E_PROGRAMS/preview_host.exe"
    start_player "$saver_path"
    wait_for_window "$(exact_title "Preview host")"
    wait_for_pixel "$WINDOW" 40 120 "$left"
    wait_for_pixel "$WINDOW" 280 120 "$right"
    close_window "$WINDOW"
    wait_for_exit 10
done 3<<EOT
saver_cover #FF0000 #0000FF
saver_page #000000 #000000
EOT
passed
