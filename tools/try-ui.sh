#!/usr/bin/env bash
# Starts Dyro on a virtual X display with a simulated instrument as COM1, for
# looking at windows by hand:
#   [DYRO_DISPLAY=:99] tools/try-ui.sh [--lang 1|2] [dyro_sim arguments ...]
# (dyro_sim arguments: [--two-wire] [--baud N] [--measured VALUE/DECIMALS]
# [ADDRESS=VALUE ...], e.g. 0=0x6281; or --modbus [REGISTER=VALUE ...] for the
# V6195 module on Modbus RTU)
# Take screenshots with
#   [DYRO_DISPLAY=:99] tools/try-ui.sh shot shot.png
# and drive it with DISPLAY=:99 xdotool. "tools/try-ui.sh stop" ends it all.
# Not with "xwd -root": it shows a Qt window that lies wholly inside another
# Qt window (a dialog over the main window) as a black rectangle, although
# the screen shows it painted; "import" reads the screen as it is.
# The hidden entries react to the release of the letter while Ctrl+Shift are
# still held, which "xdotool key ctrl+shift+i" does not do (it lets go of the
# modifiers first); use "xdotool keydown ctrl+shift key i keyup ctrl+shift".
# DYRO_SCREEN=WIDTHxHEIGHT sets the virtual screen (default 1280x1024), e.g.
# 1366x768 or 1280x800 to see a window as a laptop shows it.
# Needs Xvfb (Debian package xvfb), and for screenshots "import"
# (imagemagick), for driving it xdotool; setup.sh does not install them:
#   apt-get install xvfb imagemagick xdotool
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DYRO_BUILD_DIR:-$here/build}"
display="${DYRO_DISPLAY:-:99}"
screen="${DYRO_SCREEN:-1280x1024}"

# Says which program is missing, from which package, and what it is for.
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "tools/try-ui.sh: $1 is missing (Debian package $2), needed $3;" \
        "install it with: apt-get install $2" >&2
    return 1
}
state="${TMPDIR:-/tmp}/dyro-try${display#:}" # one per display, so several can run

stop() {
    for f in dyro sim xvfb; do
        [ -f "$state/$f.pid" ] && kill "$(cat "$state/$f.pid")" 2>/dev/null || true
        rm -f "$state/$f.pid"
    done
    sleep 0.5
    rm -f "/tmp/.X${display#:}-lock"
}
if [ "${1:-}" = stop ]; then
    stop
    exit 0
fi
if [ "${1:-}" = shot ]; then
    need import imagemagick "for screenshots" || exit 1
    import -display "$display" -window root "${2:?tools/try-ui.sh shot FILE.png}"
    exit 0
fi

language=1
if [ "${1:-}" = --lang ]; then
    language="$2"
    shift 2
fi

need Xvfb xvfb "for the virtual display" || exit 1
need xdotool xdotool "to drive Dyro on it (DISPLAY=$display xdotool ...)" || true
need import imagemagick "for screenshots (tools/try-ui.sh shot FILE.png)" || true

stop
mkdir -p "$state/config/dyro"
# With the job limit ./test and tools/setup.sh use.
cmake --build "$build" --target dyro dyro_sim -j "$(nproc)" >/dev/null

Xvfb "$display" -screen 0 "${screen}x24" >/dev/null 2>&1 &
echo $! >"$state/xvfb.pid"
"$build/tests/dyro_sim" --link "$state/com1" "$@" >"$state/sim.out" &
echo $! >"$state/sim.pid"
sleep 1

ini="$state/config/dyro/dyro.ini"
{
    echo "[Optionen]"
    echo "COMMPORT=1"
    echo "Sprache=$language"
    echo "[Ports]"
    echo "COM1=$state/com1"
    for n in $(seq 2 255); do echo "COM$n=$state/missing$n"; done
} >"$ini"

XDG_CONFIG_HOME="$state/config" DISPLAY="$display" "$build/dyro" >"$state/dyro.log" 2>&1 &
echo $! >"$state/dyro.pid"
sleep 2
echo "Dyro runs on $display (log $state/dyro.log); simulated instrument on $(cat "$state/sim.out")"
