#!/usr/bin/env bash
# Builds everything and runs every test under Wine; exits non-zero on any failure.
# The tests that show windows run side by side, each in a display slot of its
# own: VRS_DISPLAYS slots (default: half the processors, at least two).
# Ends with the run's wall time and its five slowest tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
vrs_stop_at_exit
bash "$here/build.sh"
vrs_wine_restart
cores=$(nproc)
slots="${VRS_DISPLAYS:-$(( cores / 2 > 2 ? cores / 2 : 2 ))}"
vrs_prepare_slots "$slots"
log="$VRS_BUILD_DIR/ctest.log"
start=$(date +%s)
status=0
ctest --test-dir "$VRS_BUILD_DIR" -j"$cores" --resource-spec-file "$VRS_BUILD_DIR/displays.json" \
      --output-on-failure "$@" | tee "$log" || status=$?
echo "ctest: $(( $(date +%s) - start )) s of wall time with $slots display slots; the slowest tests:"
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$log" | sort -rn | sed -n 1,5p |
    while read -r seconds name; do printf '  %8.2f s  %s\n' "$seconds" "$name"; done
exit "$status"
