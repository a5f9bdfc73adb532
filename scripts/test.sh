#!/usr/bin/env bash
# Builds everything and runs every test under Wine; exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/build.sh"
source "$here/wine-env.sh"
trap vrs_wine_stop EXIT
vrs_wine_ready
ctest --test-dir "$VRS_BUILD_DIR" -j"$(nproc)" --output-on-failure "$@"
