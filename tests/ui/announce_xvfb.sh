#!/bin/sh
# What a screen reader is sent by the real program on an X display, through
# the desktop's accessibility bus: after a keystroke in the highest
# temperature, and after choosing the unusable inverter by typing its name in
# the list, the focused control's description becomes the spoken results.
# Usage: announce_xvfb.sh PROGRAM
set -eu
# Debian's Python, which has the AT-SPI bindings, whatever python3 is first on the PATH.
python=/usr/bin/python3
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--inside" ]; then
    missing=""
    command -v xvfb-run >/dev/null || missing="$missing xvfb"
    command -v xdotool >/dev/null || missing="$missing xdotool"
    command -v dbus-run-session >/dev/null || missing="$missing dbus-daemon"
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
    "$python" -c "import pyatspi" 2>/dev/null || missing="$missing python3-pyatspi"
    if [ -n "$missing" ]; then
        echo "FAIL: missing:$missing (scripts/install-deps test installs them)" >&2
        exit 1
    fi
    # A session bus of its own, on which the accessibility bus starts; a
    # display of its own (-noreset: see smoke_xvfb.sh).
    unset AT_SPI_BUS_ADDRESS
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" sh "$0" --inside "$@"
fi
program=$2
data=$(mktemp -d "${TMPDIR:-/tmp}/tesvana-announce.XXXXXX")  # no own components
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$python" -B "$here/announce_atspi.py" "$program"
