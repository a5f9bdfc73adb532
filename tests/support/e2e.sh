# Helpers of the end-to-end drivers: run player.exe under Wine on the build
# tree's virtual display, find its windows and answer them with xdotool.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
vrs_wine_ready

# Starts the player in the background with the given arguments; PLAYER_PID names it.
start_player() {
    wine "$PLAYER_EXE" "$@" >/dev/null 2>&1 &
    PLAYER_PID=$!
}

# Waits up to $2 seconds (default 20) for a window whose title matches $1; prints its id.
wait_for_window() {
    local pattern="$1" limit="${2:-20}" id
    for _ in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Gives the window the keyboard and presses a key in it.
press_key() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --window "$1" "$2"
}

# Waits up to $1 seconds for the player to end; fails when it is still running.
wait_for_exit() {
    local limit="${1:-20}"
    for _ in $(seq $((limit * 10))); do
        kill -0 "$PLAYER_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

fail() {
    echo "FAIL: $*" >&2
    kill "$PLAYER_PID" 2>/dev/null || true
    exit 1
}
