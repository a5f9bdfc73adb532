#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix (or the
# display slot's that ctest gave the test), starting the prefix, a persistent
# wineserver and a virtual display when missing. Used as the emulator of every
# cross-compiled test.
#
# Wine itself now and then dies of a segmentation fault of its own (status
# 139, not a Windows fault's code) when a process ends while one of its
# threads is still starting: the thread, stopped by signal as the process
# ends, faults in Wine's own handler (NtCurrentTeb). A program that only
# starts threads and ends at once dies so in a few runs in a hundred. A test
# program that had already reported every test passed is taken at its word;
# any other program that dies so is run once more.
set -eo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
vrs_wine_ready
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in first second; do
    status=0
    wine "$@" | tee "$output" || status=${PIPESTATUS[0]}
    [ "$status" -eq 139 ] || exit "$status"
    if grep -q '^\[  PASSED  \]' "$output" && ! grep -q '^\[  FAILED  \]' "$output"; then
        echo "wine-run: Wine died at the end of a passed run (status 139); the run counts as passed" >&2
        exit 0
    fi
    echo "wine-run: Wine died (status 139) in the $attempt run" >&2
done
exit 139
