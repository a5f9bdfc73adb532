#!/usr/bin/env bash
# Builds the player and the fixture publications, among them the bundled
# demo, the tour, with the files beside them (not the tests), and plays a
# publication under Wine: the one given, else the tour. Without a DISPLAY it
# plays on a virtual display and saves a screenshot of what the player shows
# after a few seconds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
own_display="${DISPLAY:-}"
[ -n "$own_display" ] || vrs_stop_at_exit
bash "$here/setup.sh"
# The prefix and the display come up while the player builds: writing the
# fixtures needs them, and a new prefix takes a while to make.
vrs_wine_ready &
ready=$!
bash "$here/build.sh" player fixtures
wait "$ready" || true
vrs_wine_ready
if [ -n "$own_display" ]; then
    export DISPLAY="$own_display"
    vrs_play "$VRS_BUILD_DIR/player.exe" "$@"
fi
shot="${SCREENSHOT:-$VRS_ROOT/player-screenshot.png}"
vrs_play "$VRS_BUILD_DIR/player.exe" "$@" &
player=$!
sleep "${PLAY_SECONDS:-6}"
import -window root "$shot"
echo "screenshot: $shot"
kill "$player" 2>/dev/null || true
