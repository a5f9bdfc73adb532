#!/usr/bin/env bash
# Every driver of tests/e2e must fail when the program it is given in place of
# player.exe (or VRSPLAY.scr, for the saver's drivers) does not do that
# program's job: each one runs with each stand-in given (a program that ends
# at once, one that faults, one whose message box says something else, one
# whose window is titled and sized as the player's but shows no page and
# ignores Escape and the close box, a path to nothing) and must fail one of
# its checks.
set -u
shopt -s nullglob
drivers=("$(dirname "$0")"/../*.sh)
[ ${#drivers[@]} -gt 0 ] && [ $# -gt 0 ] || { echo "FAIL: no drivers or no stand-ins" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
for standin in "$@"; do
    for driver in "${drivers[@]}"; do
        # Only a failed check counts: a driver that breaks before it checks
        # anything (a missing helper, an unset variable) proves nothing.
        if ! bash "$driver" "$standin" >"$log" 2>&1 && grep -q '^FAIL: ' "$log"; then
            echo "ok: $(basename "$driver") fails with $(basename "$standin"): $(grep -m1 '^FAIL' "$log")"
        else
            echo "FAIL: $(basename "$driver") did not fail a check with $standin:" >&2
            cat "$log" >&2
            status=1
        fi
    done
done
exit $status
