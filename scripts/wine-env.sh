# Shared by the scripts: the Wine prefix of a build tree and its virtual display.
# VRS_BUILD_DIR selects the build tree (default: build/ of the repository).
#
# Tests that show windows each run in a display slot that ctest hands them
# (the resource "displays" of the slot list that scripts/test.sh writes):
# a slot is a folder of the build tree with an Xvfb, a window manager, a Wine
# prefix and a wineserver of its own, so that no window, key state or
# FindWindow of one test reaches another's. Everything else runs in the build
# tree's own folder.

VRS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VRS_BUILD_DIR="${VRS_BUILD_DIR:-$VRS_ROOT/build}"

# The folder of slot $1 of the build tree.
vrs_slot_home() { echo "$VRS_BUILD_DIR/displays/$1"; }

# ctest names the slot it gave a test as "id:N,slots:1".
vrs_given_slot() {
    local given="${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}"
    given="${given#id:}"
    echo "${given%%,*}"
}

# Points the Wine and display settings at the folder $1 (a slot's or the build
# tree's own).
vrs_use_home() {
    VRS_HOME="$1"
    export WINEPREFIX="$VRS_HOME/wineprefix"
}

if [ -n "$(vrs_given_slot)" ]; then
    vrs_use_home "$(vrs_slot_home "$(vrs_given_slot)")"
else
    vrs_use_home "$VRS_BUILD_DIR"
fi
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs in a prefix that is made without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The window manager of the test displays, built natively from its source
# when missing or older than it (one build at a time: slots start at once);
# prints its path, or fails when it cannot be built.
vrs_window_manager() {
    local source="$VRS_ROOT/tests/support/wm/StateWindowManager.cpp"
    local program="$VRS_BUILD_DIR/tools/state_wm"
    mkdir -p "$VRS_BUILD_DIR/tools"
    {
        flock 8
        if [ ! "$program" -nt "$source" ]; then
            g++ -O2 -o "$program.new" "$source" -lX11 8>&- && mv -f "$program.new" "$program" || return 1
        fi
    } 8>"$VRS_BUILD_DIR/tools/.lock"
    echo "$program"
}

# Starts the window manager on the display of the home unless it runs there,
# and waits until it holds the display: a window mapped before would miss
# its state. Without it the tests still run, each hidden window 2 s slower.
vrs_start_window_manager() {
    local pid program
    pid=$(cat "$VRS_HOME/wm.pid" 2>/dev/null) && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = state_wm ] && return
    if ! program=$(vrs_window_manager); then
        echo "no window manager for $DISPLAY: it cannot be built" >&2
        return 0
    fi
    vrs_start_until_ready "$VRS_HOME/wm.log" "$program" "$DISPLAY" ||
        echo "the window manager did not start on $DISPLAY: $(cat "$VRS_HOME/wm.log")" >&2
    echo "$VRS_STARTED" >"$VRS_HOME/wm.pid"
}

# Starts the command given after the log file $1 in a session of its own,
# its output in the log, and waits up to 10 s for it to print "ready" there;
# VRS_STARTED holds its process id. Fails when it does not.
vrs_start_until_ready() {
    local log="$1"
    shift
    rm -f "$log"
    setsid "$@" >"$log" 2>&1 </dev/null &
    VRS_STARTED=$!
    for _ in $(seq 100); do grep -q '^ready' "$log" 2>/dev/null && return; sleep 0.1; done
    return 1
}

# Starts an Xvfb for the home (the build tree's folder or a slot's) unless one
# is running, with its window manager; its number is kept in the home so every
# test of the run that uses the home shares it. Xvfb picks a free number itself,
# so that homes started at once never race for one.
vrs_display() {
    local file="$VRS_HOME/xvfb.display"
    mkdir -p "$VRS_HOME"
    if [ ! -f "$file" ] || ! xdpyinfo -display ":$(cat "$file")" >/dev/null 2>&1; then
        rm -f "$file"
        setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file.new" >/dev/null 2>&1 </dev/null &
        echo $! >"$VRS_HOME/xvfb.pid"
        for _ in $(seq 100); do [ -s "$file.new" ] && break; sleep 0.1; done
        [ -s "$file.new" ] || { echo "no virtual display started" >&2; return 1; }
        mv "$file.new" "$file"
    fi
    export DISPLAY=":$(cat "$file")"
    vrs_start_window_manager
}

# Maps the Windows core fonts to their metric-compatible Liberation fonts.
vrs_map_fonts() {
    local key='HKCU\Software\Wine\Fonts\Replacements'
    wine reg add "$key" /v "Arial" /d "Liberation Sans" /f >/dev/null
    wine reg add "$key" /v "Times New Roman" /d "Liberation Serif" /f >/dev/null
    wine reg add "$key" /v "Courier New" /d "Liberation Mono" /f >/dev/null
}

# A program that faults ends at once with the fault's code. On an unhandled
# fault Wine runs the AeDebug debugger and waits for it; the default one
# (winedbg) holds the process behind its crash dialog until a test's timeout,
# "Auto" 0 would ask in a message box first, and without "Debugger" Wine
# starts winedbg all the same. A debugger that cannot be started leaves the
# fault to the default handler, which ends the process.
vrs_no_crash_debugger() {
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
    wine reg add "$key" /v Auto /d 1 /f >/dev/null
    wine reg add "$key" /v Debugger /d "" /f >/dev/null
}

# Brings up Wine's desktop process for as long as the wineserver runs, once
# the build has made the program that holds it: the first test to need the
# desktop would otherwise start it with the test's own output, and seem to
# run until the last program on the desktop ended.
vrs_hold_desktop() {
    local program="$VRS_BUILD_DIR/e2e/hold_desktop.exe" log="$VRS_HOME/desktop.log"
    [ -f "$program" ] || return 0
    vrs_start_until_ready "$log" wine "$program" || echo "Wine's desktop did not come up: $(cat "$log")" >&2
}

# The version of the prefix's settings below: a prefix made before they
# changed gets them on its next use.
VRS_PREFIX_VERSION=2

# The prefix is made once per home; the wineserver stays up between runs.
# When it starts, one throw-away program brings up Wine's own background
# processes with no output attached: started by a test instead, they would
# keep its output pipe open and the test would never seem to end.
vrs_wine_ready() {
    mkdir -p "$VRS_HOME"
    # The lock's descriptor is closed for every process started under it:
    # Wine's daemons and the display would otherwise hold it while they live.
    {
        flock 9
        vrs_display 9>&-
        if [ ! -f "$WINEPREFIX/.vrs-ready" ]; then
            wineboot -i >/dev/null 2>&1 9>&-
            wineserver -w 9>&-
        fi
        if wineserver -p >/dev/null 2>&1 9>&-; then
            wine cmd.exe /c exit >/dev/null 2>&1 </dev/null 9>&- || true
            vrs_hold_desktop 9>&-
        fi
        if [ "$(cat "$WINEPREFIX/.vrs-ready" 2>/dev/null)" != "$VRS_PREFIX_VERSION" ]; then
            vrs_map_fonts 9>&-
            vrs_no_crash_debugger 9>&-
            echo "$VRS_PREFIX_VERSION" >"$WINEPREFIX/.vrs-ready"
        fi
    } 9>"$VRS_HOME/.wineprefix.lock"
}

# A wineserver that ran programs of an earlier build can start a relinked
# program from what it remembers of the old one and crash it; tests start
# under a fresh one.
vrs_wine_restart() {
    wineserver -k 2>/dev/null || true
    vrs_wine_ready
}

# The bundled demo: the tour of the fixtures, which the build writes.
VRS_BUNDLED_DEMO="$VRS_BUILD_DIR/fixtures/tour.vrs"

# Becomes the player $1 playing the publication $2, else the bundled demo:
# the command of scripts/play.sh.
vrs_play() { exec wine "$1" "$(winepath -w "${2:-$VRS_BUNDLED_DEMO}")"; }

# The homes of the build tree: its own folder and every slot's made so far.
vrs_homes() {
    echo "$VRS_BUILD_DIR"
    local slot
    for slot in "$VRS_BUILD_DIR"/displays/*/; do [ -d "$slot" ] && echo "${slot%/}"; done
}

# Readies slots 0 to $1 - 1 at once (each prefix is made once, by its first
# use) under fresh wineservers, and writes the slot list that hands them out.
vrs_prepare_slots() {
    local count="$1" slot pid list="$VRS_BUILD_DIR/displays.json" pids=()
    for slot in $(seq 0 $((count - 1))); do
        (vrs_use_home "$(vrs_slot_home "$slot")" && vrs_wine_restart) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    {
        echo '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
        for slot in $(seq 0 $((count - 1))); do
            echo "  {\"id\": \"$slot\", \"slots\": 1}$([ "$slot" -lt $((count - 1)) ] && echo ,)"
        done
        echo ']}]}'
    } >"$list"
}

# Arranges for the displays, window managers and wineservers of the build tree
# and its slots to be stopped when the calling script ends, unless the tree's
# own display was already running when it started (another run on the same
# build tree is using them).
vrs_stop_at_exit() {
    local file="$VRS_BUILD_DIR/xvfb.display"
    if [ -f "$file" ] && xdpyinfo -display ":$(cat "$file")" >/dev/null 2>&1; then
        return
    fi
    trap vrs_wine_stop_all EXIT
}

# Ends the display, its window manager and the wineserver of the home.
vrs_wine_stop() {
    wineserver -k 2>/dev/null || true
    local daemon
    for daemon in wm xvfb; do
        if [ -f "$VRS_HOME/$daemon.pid" ]; then
            kill "$(cat "$VRS_HOME/$daemon.pid")" 2>/dev/null || true
            rm -f "$VRS_HOME/$daemon.pid"
        fi
    done
    rm -f "$VRS_HOME/xvfb.display"
}

vrs_wine_stop_all() {
    local home
    for home in $(vrs_homes); do (vrs_use_home "$home" && vrs_wine_stop); done
}
