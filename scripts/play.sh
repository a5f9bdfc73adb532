#!/usr/bin/env bash
# Builds the player and plays a publication under Wine: the one given, else the
# bundled demo. Without a DISPLAY it plays on a virtual display and saves a
# screenshot of what the player shows after a few seconds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
own_display="${DISPLAY:-}"
[ -n "$own_display" ] || vrs_stop_at_exit
bash "$here/build.sh"
vrs_wine_ready
publication="$(winepath -w "${1:-$VRS_BUILD_DIR/fixtures/demo.vrs}")"
if [ -n "$own_display" ]; then
    export DISPLAY="$own_display"
    exec wine "$VRS_BUILD_DIR/player.exe" "$publication"
fi
shot="${SCREENSHOT:-$VRS_ROOT/player-screenshot.png}"
wine "$VRS_BUILD_DIR/player.exe" "$publication" &
player=$!
sleep "${PLAY_SECONDS:-6}"
import -window root "$shot"
echo "screenshot: $shot"
kill "$player" 2>/dev/null || true
