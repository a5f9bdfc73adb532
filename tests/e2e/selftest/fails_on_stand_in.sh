#!/usr/bin/env bash
# A driver of tests/e2e ($1) must fail when the program it is given in place
# of player.exe (or VRSPLAY.scr, for the saver's drivers) does not do that
# program's job. The stand-ins ($2): a program that ends at once, one that
# faults, one whose message box says something else, one whose window is
# titled and sized as the player's but shows no page and ignores Escape and
# the close box, a path to nothing. The driver must fail one of its checks.
set -u
[ $# -eq 2 ] && [ -f "$1" ] || { echo "FAIL: usage: fails_on_stand_in.sh DRIVER STAND-IN" >&2; exit 1; }
driver="$1" standin="$2"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Only a failed check counts: a driver that breaks before it checks
# anything (a missing helper, an unset variable) proves nothing.
if ! bash "$driver" "$standin" >"$log" 2>&1 && grep -q '^FAIL: ' "$log"; then
    echo "ok: $(basename "$driver") fails with $(basename "$standin"): $(grep -m1 '^FAIL' "$log")"
    exit 0
fi
echo "FAIL: $(basename "$driver") did not fail a check with $standin:" >&2
cat "$log" >&2
exit 1
