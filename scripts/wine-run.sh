#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix, starting
# the prefix, a persistent wineserver and a virtual display when missing.
# Used as the emulator of every cross-compiled test.
set -eo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
vrs_wine_ready
exec wine "$@"
