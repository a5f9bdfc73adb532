#!/usr/bin/env bash
# The sound of wave_sound.vrs played through the system's wave output: ALSA's
# default device of each play is its file plugin (through ALSA_CONFIG_PATH,
# per process, so that parallel tests never share a capture), and the WAV it
# captured must hold the resource's samples (sample i is i modulo 256) in
# order, without a gap: the whole sound once, then a range of it repeated.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# capture NAME FROM TO LOOPS: plays into $E2E_TMP/NAME.wav.
capture() {
    local conf="$E2E_TMP/$1.conf"
    printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "wav" }\n' "$E2E_TMP/$1.wav" >"$conf"
    export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$conf"
    start_player "Z:$VRS_FIXTURES/wave_sound.vrs" "$2" "$3" "$4"
    wait_for_end 25
    unset ALSA_CONFIG_PATH
    [ "$PLAYER_STATUS" -eq 0 ] || fail "the play of $1 ended with status $PLAYER_STATUS"
    [ -s "$E2E_TMP/$1.wav" ] || fail "nothing was captured for $1"
}

# holds NAME FIRST LAST TIMES: the captured samples hold samples FIRST to
# LAST - 1 of the sound, TIMES times over, as one run.
holds() {
    python3 - "$E2E_TMP/$1.wav" "$2" "$3" "$4" <<'PY' || fail "the capture of $1 does not hold samples $2 to $3 $4 times"
import sys
data = open(sys.argv[1], 'rb').read()
at = data.find(b'data')
played = data[at + 8:] if at >= 0 else b''
first, last, times = map(int, sys.argv[2:5])
expected = bytes(i % 256 for i in range(first, last)) * times
if expected not in played:
    sys.exit(1)
PY
}

capture whole 0 -1 0
holds whole 0 8000 1
# From 250 ms to 500 ms, played twice: samples 2000 to 4000 back to back.
capture range 250 500 1
holds range 2000 4000 2
passed
