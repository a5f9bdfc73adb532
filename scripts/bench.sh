#!/usr/bin/env bash
# Builds and runs one benchmark under Wine: scripts/bench.sh NAME [arguments]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -ge 1 ] || { echo "usage: scripts/bench.sh NAME [arguments]" >&2; exit 2; }
source "$here/wine-env.sh"
vrs_stop_at_exit
bash "$here/build.sh"
vrs_wine_ready
name="$1"; shift
wine "$VRS_BUILD_DIR/bench/$name.exe" "$@"
