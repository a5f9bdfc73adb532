#!/usr/bin/env bash
# Configures (once) and builds the programs, the tests and the demo
# publication; with targets given (scripts/build.sh player fixtures), only
# those and what they need.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh"
source "$here/wine-env.sh"
if [ ! -f "$VRS_BUILD_DIR/build.ninja" ]; then
    cmake -S "$VRS_ROOT" -B "$VRS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$VRS_ROOT/cmake/mingw-i686.cmake"
fi
cmake --build "$VRS_BUILD_DIR" -j"$(nproc)" ${1:+--target "$@"}
