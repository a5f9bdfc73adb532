#!/usr/bin/env bash
# Builds the player and plays a publication under Wine: the one given, else the
# bundled demo. Without a DISPLAY it plays on a virtual display and saves a
# screenshot of what the player shows after a few seconds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/build.sh"
source "$here/wine-env.sh"
publication="${1:-$VRS_BUILD_DIR/fixtures/demo.vrs}"
if [ -n "${DISPLAY:-}" ]; then
    own_display="$DISPLAY"
    vrs_wine_ready
    export DISPLAY="$own_display"
    exec wine "$VRS_BUILD_DIR/player.exe" "$(winepath -w "$publication")"
fi
trap vrs_wine_stop EXIT
vrs_wine_ready
shot="${SCREENSHOT:-$VRS_ROOT/player-screenshot.png}"
wine "$VRS_BUILD_DIR/player.exe" "$(winepath -w "$publication")" &
player=$!
sleep "${PLAY_SECONDS:-6}"
import -window root "$shot"
echo "screenshot: $shot"
kill "$player" 2>/dev/null || true
wineserver -k 2>/dev/null || true
