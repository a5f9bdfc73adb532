# Shared by the scripts: the Wine prefix of a build tree and its virtual display.
# VRS_BUILD_DIR selects the build tree (default: build/ of the repository).

VRS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VRS_BUILD_DIR="${VRS_BUILD_DIR:-$VRS_ROOT/build}"
export WINEPREFIX="$VRS_BUILD_DIR/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs in a prefix that is made without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Starts an Xvfb for this build tree unless one is running; its number is kept
# in the build tree so every test of the run shares it.
vrs_display() {
    local file="$VRS_BUILD_DIR/xvfb.display" n
    mkdir -p "$VRS_BUILD_DIR"
    if [ -f "$file" ]; then
        n=$(cat "$file")
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return; fi
    fi
    for n in $(seq 91 150); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 < /dev/null &
        echo $! > "$VRS_BUILD_DIR/xvfb.pid"
        for _ in $(seq 50); do xdpyinfo -display ":$n" >/dev/null 2>&1 && break; sleep 0.1; done
        echo "$n" > "$file"
        export DISPLAY=":$n"
        return
    done
    echo "no free X display" >&2; return 1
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

# The version of the prefix's settings below: a prefix made before they
# changed gets them on its next use.
VRS_PREFIX_VERSION=2

# The prefix is made once per build tree; the wineserver stays up between runs.
# When it starts, one throw-away program brings up Wine's own background
# processes with no output attached: started by a test instead, they would
# keep its output pipe open and the test would never seem to end.
vrs_wine_ready() {
    mkdir -p "$VRS_BUILD_DIR"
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
        fi
        if [ "$(cat "$WINEPREFIX/.vrs-ready" 2>/dev/null)" != "$VRS_PREFIX_VERSION" ]; then
            vrs_map_fonts 9>&-
            vrs_no_crash_debugger 9>&-
            echo "$VRS_PREFIX_VERSION" >"$WINEPREFIX/.vrs-ready"
        fi
    } 9>"$VRS_BUILD_DIR/.wineprefix.lock"
}

# A wineserver that ran programs of an earlier build can start a relinked
# program from what it remembers of the old one and crash it; tests start
# under a fresh one.
vrs_wine_restart() {
    wineserver -k 2>/dev/null || true
    vrs_wine_ready
}

# Arranges for the display and the wineserver to be stopped when the calling
# script ends, unless they were already running when it started (another run
# on the same build tree is using them).
vrs_stop_at_exit() {
    local file="$VRS_BUILD_DIR/xvfb.display"
    if [ -f "$file" ] && xdpyinfo -display ":$(cat "$file")" >/dev/null 2>&1; then
        return
    fi
    trap vrs_wine_stop EXIT
}

# Ends the display and the wineserver of the build tree.
vrs_wine_stop() {
    wineserver -k 2>/dev/null || true
    if [ -f "$VRS_BUILD_DIR/xvfb.pid" ]; then
        kill "$(cat "$VRS_BUILD_DIR/xvfb.pid")" 2>/dev/null || true
        rm -f "$VRS_BUILD_DIR/xvfb.pid" "$VRS_BUILD_DIR/xvfb.display"
    fi
}
