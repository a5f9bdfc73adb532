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
    capture_sound "$1"
    start_player "Z:$VRS_FIXTURES/wave_sound.vrs" "$2" "$3" "$4"
    wait_for_end 25
    unset ALSA_CONFIG_PATH
    [ "$PLAYER_STATUS" -eq 0 ] || fail "the play of $1 ended with status $PLAYER_STATUS"
}

capture whole 0 -1 0
expect_captured whole 0 8000 1
# From 250 ms to 500 ms, played twice: samples 2000 to 4000 back to back.
capture range 250 500 1
expect_captured range 2000 4000 2
passed
