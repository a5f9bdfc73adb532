#!/usr/bin/env bash
# Runs scripts/test.sh (its arguments go along) while every processor is kept
# busy, to show that the suite's verdict does not depend on how fast the
# machine answers. The load is stress-ng's processor stressors when it is
# installed (Debian's package stress-ng), else one shell busy loop a
# processor; it starts before the run and is stopped when the script ends,
# however it ends. Exits with the run's status.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cores=$(nproc)
load_pids=()

stop_load() {
    local pid
    for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT

# stress-ng ends its own workers when it is stopped; each shell loop is a
# process of its own and is stopped by its id.
if command -v stress-ng >/dev/null; then
    echo "stress-test: stress-ng keeps $cores processors busy" >&2
    stress-ng --cpu "$cores" --cpu-method all --quiet &
    load_pids+=($!)
else
    echo "stress-test: $cores shell busy loops (stress-ng is not installed)" >&2
    for _ in $(seq "$cores"); do
        (while :; do :; done) &
        load_pids+=($!)
    done
fi

start=$(date +%s)
status=0
bash "$here/test.sh" "$@" || status=$?
echo "stress-test: $( ((status == 0)) && echo passed || echo "failed ($status)") in $(($(date +%s) - start)) s" \
     "under $cores busy processors; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit "$status"
