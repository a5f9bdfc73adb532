# Helpers of the end-to-end drivers: run the program under test (PLAYER_EXE,
# set by the driver before it sources this file) under Wine on the build
# tree's virtual display, find its windows, answer them with xdotool and read
# what they show.
#
# The start_, wait_, expect_ and stop_ helpers end the driver with a failure
# themselves, so they are called as commands, never inside $(...); they leave
# what they found in PLAYER_PID, PLAYER_STATUS, WINDOW and BOX. The other
# helpers print what they read. When the driver ends, for whatever reason,
# every player it started that still runs is killed and its temporary folder
# E2E_TMP removed.
#
# Every wait has a bound of its own on the wall clock, not a count of tries
# (under load each try takes longer, and a hundred of them added up past
# ctest's 120 s), and no single call of a tool may hang it: each runs under
# `timeout`. A wait that runs out fails with what it awaited and what it saw.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
vrs_wine_ready

VRS_FIXTURES="${VRS_FIXTURES:-$VRS_BUILD_DIR/fixtures}"
# The test-side Win32 programs of tests/e2e/programs.
E2E_PROGRAMS="$VRS_BUILD_DIR/e2e"
E2E_TMP=$(mktemp -d)
trap e2e_cleanup EXIT

# The players still running are this shell's running jobs: the ids of those
# that ended may belong to other processes by now. A program started by one
# of them from the temporary folder (the saver that a preview host runs)
# is found by that folder's name in its command line.
e2e_cleanup() {
    local pid
    for pid in $(jobs -pr) $(pgrep -f -- "$(basename "$E2E_TMP")"); do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$E2E_TMP"
}

# No call of a tool (xdotool, import, a test-side program) takes longer than
# this. On an idle machine each answers in a few tenths of a second; with
# every processor busy and a load average of ten times their number they
# were seen to take a few seconds. One that hangs (a window that went while
# import read it) ends here, and the wait that called it goes on or fails.
E2E_CALL_LIMIT=10

# Runs the tool given, ended when it runs longer than E2E_CALL_LIMIT s.
bounded() { timeout -k 2 "$E2E_CALL_LIMIT" "$@"; }

# Milliseconds on the wall clock.
e2e_now() {
    local micro=${EPOCHREALTIME/[.,]/}
    echo $((micro / 1000))
}

# Runs the check given every tenth of a second until it succeeds, for at
# most $1 seconds of the wall clock; it always runs at least once. Fails when
# the time runs out: the caller then says what it awaited and what the check
# left in SEEN.
poll_for() {
    local deadline=$(($(e2e_now) + $1 * 1000))
    shift
    SEEN=""
    until "$@"; do
        (($(e2e_now) < deadline)) || return 1
        sleep 0.1
    done
}

# Ends the driver with a failure, showing what the last player printed.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$E2E_TMP/player.log" ]; then
        echo "--- output of $(basename "$PLAYER_EXE"):" >&2
        tail -n 20 "$E2E_TMP/player.log" >&2
    fi
    exit 1
}

# Starts the program under test in the background with the given arguments.
start_player() {
    echo "e2e: $(basename "$PLAYER_EXE") $*" >&2
    wine "$PLAYER_EXE" "$@" >"$E2E_TMP/player.log" 2>&1 </dev/null &
    PLAYER_PID=$!
}

# Copies the program under test into the folder $1, beside the doubles of
# outside libraries named after it (DLLs the build puts in its tests folder),
# and makes the copy the program under test: the player loads those
# libraries from its own folder.
place_player() {
    local folder="$1" double
    shift
    mkdir -p "$folder"
    cp "$PLAYER_EXE" "$folder/" || fail "no program $PLAYER_EXE"
    for double in "$@"; do
        cp "$VRS_BUILD_DIR/tests/$double" "$folder/" || fail "no double $double"
    done
    PLAYER_EXE="$folder/$(basename "$PLAYER_EXE")"
}

player_running() { kill -0 "$PLAYER_PID" 2>/dev/null; }

# Waits up to $1 seconds (default 20) for the player to end and keeps its exit
# status in PLAYER_STATUS; a processor fault ends it with the low byte of the
# fault's code (0xC0000005 gives 5). Fails when it is still running.
wait_for_end() {
    local limit="${1:-20}"
    poll_for "$limit" player_ended || fail "the player is still running after $limit s; it shows $(player_windows)"
}

# The check of wait_for_end.
player_ended() {
    player_running && return 1
    PLAYER_STATUS=0
    wait "$PLAYER_PID" || PLAYER_STATUS=$?
}

# Waits for the player to end by itself and requires exit status 0.
wait_for_exit() {
    wait_for_end "$@"
    [ "$PLAYER_STATUS" -eq 0 ] || fail "the player ended with status $PLAYER_STATUS"
}

# Fails because the player ended before it did what the driver waits for.
fail_ended() {
    wait_for_end 1
    fail "$1: the player ended with status $PLAYER_STATUS"
}

# Stops the player from outside and waits for its end.
stop_player() {
    kill "$PLAYER_PID" 2>/dev/null
    wait_for_end 10
}

# Fails when the player shows a message box captioned "VRS".
expect_no_box() {
    if bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name '^VRS$' >/dev/null 2>&1; then
        fail "message box VRS: $(bounded wine "$E2E_PROGRAMS/box_text.exe" VRS)"
    fi
}

# Requires the player to run on for $1 seconds of the wall clock without a
# message box captioned "VRS".
expect_running() {
    poll_for "$1" player_stops "$1" || true
}

# The check of expect_running, which never succeeds: it fails the driver.
player_stops() {
    player_running || fail_ended "not running for $1 s"
    expect_no_box
    return 1
}

# Prints the visible windows of the player as their titles and ids, or
# "no visible window".
player_windows() {
    local id list=""
    for id in $(bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name '' 2>/dev/null); do
        list+="${list:+, }'$(bounded xdotool getwindowname "$id" 2>/dev/null)' ($id)"
    done
    echo "${list:-no visible window}"
}

# Prints the extended regular expression that matches the title $1 exactly.
exact_title() { echo "^$(sed 's/[][\.*^$(){}?+|]/\\&/g' <<<"$1")\$"; }

# Waits up to $2 seconds (default 20) for a visible window of the player whose
# title matches the extended regular expression $1 (without regard to case);
# WINDOW holds its id. Fails at once when the player ends, and with a third
# argument also when it shows a message box captioned "VRS".
wait_for_window() {
    local pattern="$1" limit="${2:-20}"
    poll_for "$limit" window_shown "$pattern" "${3:-}" ||
        fail "no window '$pattern' after $limit s; the player shows $(player_windows)"
}

# The check of wait_for_window.
window_shown() {
    WINDOW=$(bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "$1" 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] && return 0
    player_running || fail_ended "no window '$1'"
    [ -z "$2" ] || expect_no_box
    return 1
}

# Waits up to $2 seconds (default 10) for the player to show no visible
# window whose title matches the extended regular expression $1; with a
# third argument, only for the window of that id to go.
wait_for_window_gone() {
    local pattern="$1" limit="${2:-10}"
    poll_for "$limit" window_gone "$pattern" "${3:-}" ||
        fail "a window '$pattern' is still shown after $limit s; the player shows $(player_windows)"
}

# The check of wait_for_window_gone.
window_gone() {
    local shown
    shown=$(bounded xdotool search --all --onlyvisible --pid "$PLAYER_PID" --name "$1" 2>/dev/null)
    if [ -n "$2" ]; then
        ! grep -qx "$2" <<<"$shown"
    else
        [ -z "$shown" ]
    fi
}

# Waits up to $2 seconds (default 20) for the view window titled $1 exactly
# (a publication's title); WINDOW holds its id. A message box instead fails
# at once.
wait_for_view() { wait_for_window "$(exact_title "$1")" "${2:-20}" box_fails; }

# Waits up to $3 seconds (default 20) for a message box of the player
# captioned $1 and requires its text to be $2 exactly; BOX holds its id.
wait_for_box() {
    local caption="$1" text="$2" shown
    wait_for_window "$(exact_title "$caption")" "${3:-20}"
    shown=$(bounded wine "$E2E_PROGRAMS/box_text.exe" "$caption") || fail "window '$caption' is no message box"
    [ "$shown" = "$text" ] || fail "message box '$caption' says '$shown', not '$text'"
    BOX=$WINDOW
}

# Runs the player on the publication $1, which holds none it can read: it
# warns "Cannot find publication file!!" and ends once that is answered.
expect_no_publication() {
    start_player "$1"
    wait_for_box VRS "Cannot find publication file!!"
    press_key "$BOX" Return
    wait_for_exit
}

# Copies the screen saver $1 and the publication $2 into a folder of their
# own as VRSPLAY.scr and VRSPLAY.vrs (the saver plays the publication named
# after it); PLAYER_EXE becomes the copy.
install_saver() {
    local folder="$E2E_TMP/saver"
    mkdir -p "$folder"
    cp "$1" "$folder/VRSPLAY.scr" 2>/dev/null || fail "no saver $1"
    cp "$2" "$folder/VRSPLAY.vrs" || fail "no publication $2"
    PLAYER_EXE="$folder/VRSPLAY.scr"
}

# Gives window $1 the keyboard: xdotool's --sync waits for the focus to
# arrive, and for ever when it never does; then the focus is only asked for.
focus_window() {
    bounded xdotool windowfocus --sync "$1" 2>/dev/null || bounded xdotool windowfocus "$1"
}

# Gives window $1 the keyboard and presses the keys $2 (xdotool's names).
press_key() {
    focus_window "$1"
    bounded xdotool key --clearmodifiers "$2"
}

# Gives window $1 the keyboard and types the text $2 into its focused control.
type_text() {
    focus_window "$1"
    bounded xdotool type --clearmodifiers --delay 30 "$2"
}

# Waits up to $1 seconds (default 20) for the player's password dialog;
# WINDOW holds its id. Its text box has the keyboard; Tab goes on to Ok,
# then to Annulla.
wait_for_password_dialog() { wait_for_window "$(exact_title "Varossa 4.0")" "${1:-20}"; }

# Moves the pointer to the client point ($2, $3) of window $1 and clicks
# the left button there, as a user would.
click_at() { bounded xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Asks window $1 to close as a user would: with no window manager
# `xdotool windowclose` destroys the X window instead, so the window gets
# Alt+F4, which the default window procedure turns into SC_CLOSE.
close_window() { press_key "$1" alt+F4; }

# Posts the close command SC_CLOSE to the player's window titled $1, as the
# taskbar's close posts it; unlike Alt+F4 it needs no key to be dispatched.
post_close_command() {
    bounded wine "$E2E_PROGRAMS/post_close.exe" "$1" ||
        fail "no window '$1' to post the close command to; the player shows $(player_windows)"
}

# Prints the client area of window $1 as "X Y WIDTH HEIGHT" on the screen:
# with no window manager the X window of a top-level Wine window is exactly
# its client area.
client_geometry() { geometry_from_shell "$(bounded xdotool getwindowgeometry --shell "$1")"; }

# Prints as "X Y WIDTH HEIGHT" what xdotool's getwindowgeometry --shell
# printed ($1); "? ? ? ?" when it printed nothing.
geometry_from_shell() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$1"
    echo "${X:-?} ${Y:-?} ${WIDTH:-?} ${HEIGHT:-?}"
}

# Saves what window $1 shows to the PNG file $2.
screenshot() { bounded import -window "$1" "$2"; }

# Prints the colour of the client pixel ($2, $3) of window $1 as #RRGGBB,
# or why there is none.
pixel_colour() { bounded import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>&1 | txt_colour; }

# Prints the colour of the pixel ($2, $3) of the screenshot file $1 as #RRGGBB,
# or why there is none.
screenshot_colour() { bounded convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>&1 | txt_colour; }

# The #RRGGBB of ImageMagick's text form of one pixel; without one, the
# first line it printed instead (its error), or that it printed nothing.
txt_colour() {
    local text colour
    text=$(cat)
    colour=$(sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' <<<"$text")
    echo "${colour:-no colour: $(head -n 1 <<<"${text:-nothing read}")}"
}

# Waits up to $5 seconds (default 10) for the client pixel ($2, $3) of window
# $1 to show the colour $4 (#RRGGBB): a window is painted after it appears.
wait_for_pixel() {
    local limit="${5:-10}"
    poll_for "$limit" pixel_shown "$@" || fail "pixel ($2, $3) of window $1 is '$SEEN', not $4, after $limit s"
}

# The check of wait_for_pixel.
pixel_shown() {
    SEEN=$(pixel_colour "$1" "$2" "$3")
    [ "$SEEN" = "$4" ]
}

# Prints the ids of the processes of this build tree's Wine prefix that run
# the program under test.
player_processes() {
    local pid
    for pid in $(pgrep -f -- "$(basename "$PLAYER_EXE")"); do
        [[ $(readlink "/proc/$pid/exe") == */wine* ]] || continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}

expect_no_player_left() {
    local left
    left=$(player_processes)
    [ -z "$left" ] || fail "processes of $(basename "$PLAYER_EXE") left: $left"
}

# Points ALSA's default device of the players started from now on at its
# file plugin, writing what they play to $E2E_TMP/$1.wav (per process, so
# that parallel tests never share a capture); none plays to a sound card.
capture_sound() {
    local conf="$E2E_TMP/$1.conf"
    printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "wav" }\n' "$E2E_TMP/$1.wav" >"$conf"
    export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$conf"
}

# Fails unless the capture $1 holds samples $2 to $3 - 1 of the fixtures'
# counting sound (sample i is i modulo 256), $4 times over, as one run.
expect_captured() {
    capture_holds "$@" || fail "the capture of $1 does not hold samples $2 to $3 $4 times: $SEEN"
}

# The same, waiting up to $5 seconds (default 10) for the capture to hold
# them: what the player plays reaches the file as the device consumes it.
wait_for_capture() {
    local limit="${5:-10}"
    poll_for "$limit" capture_holds "$@" ||
        fail "the capture of $1 does not hold samples $2 to $3 $4 times after $limit s: $SEEN"
}

# The check of both; SEEN says how much the capture holds.
capture_holds() {
    SEEN=$(bounded python3 - "$E2E_TMP/$1.wav" "$2" "$3" "$4" 2>&1 <<'PY'
import sys
try:
    data = open(sys.argv[1], 'rb').read()
except OSError:
    sys.exit('nothing was captured')
at = data.find(b'data')
played = data[at + 8:] if at >= 0 else b''
first, last, times = map(int, sys.argv[2:5])
expected = bytes(i % 256 for i in range(first, last)) * times
if expected not in played:
    sys.exit(f'it holds {len(played)} bytes of sound')
PY
)
}

# Ends a driver that passed.
passed() {
    expect_no_player_left
    echo "e2e: passed"
}
