#!/usr/bin/env bash
# Builds everything and runs every test under Wine; exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
vrs_stop_at_exit
bash "$here/build.sh"
vrs_wine_restart
ctest --test-dir "$VRS_BUILD_DIR" -j"$(nproc)" --output-on-failure "$@"
