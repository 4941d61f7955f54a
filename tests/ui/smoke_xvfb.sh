#!/bin/sh
# The real program on a virtual X display: it starts, its window appears
# with the caption and with the WM_CLASS that the launcher names as its
# StartupWMClass (so the desktop puts the window under the launcher's icon),
# a screenshot is taken, and closing the window ends the program with exit
# code 0.
# Usage: smoke_xvfb.sh PROGRAM CLOSE_WINDOW SCREENSHOT.png [DESKTOP_FILE]
# DESKTOP_FILE, the launcher, is by default where an installation puts it
# beside the program's folder: ../share/applications/es.quirvel.Tesvana.desktop.
set -eu
if [ "${1:-}" != "--inside" ]; then
    # -noreset: between two programs the server would reset, refusing the next one meanwhile.
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" sh "$0" --inside "$@"
fi
program=$2 close_window=$3 screenshot=$4
desktop_file=${5:-$(dirname "$program")/../share/applications/es.quirvel.Tesvana.desktop}
caption="Tesvana para venta a red - Quirvel S.A."

[ -f "$desktop_file" ] || { echo "FAIL: no launcher at $desktop_file" >&2; exit 1; }
desktop-file-validate "$desktop_file" || { echo "FAIL: desktop-file-validate rejects $desktop_file" >&2; exit 1; }
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[ -n "$startup_wm_class" ] || { echo "FAIL: $desktop_file has no StartupWMClass" >&2; exit 1; }

"$program" &
pid=$!
window=""
tries=0
while [ -z "$window" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: no window captioned \"$caption\" appeared" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
    window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1 || true)
done
# WM_CLASS is two strings, instance and class, in the bytes the program set:
# read as UTF-8 in a UTF-8 locale, xprop prints them unescaped.
wm_class=$(LC_ALL=C.UTF-8 xprop -id "$window" -f WM_CLASS 8u WM_CLASS)
echo "$wm_class"
class=$(printf '%s\n' "$wm_class" | sed -n 's/^WM_CLASS([A-Z_0-9]*) = "[^"]*", "\(.*\)"$/\1/p')
if [ "$class" != "$startup_wm_class" ]; then
    echo "FAIL: the window's WM_CLASS class \"$class\" is not the launcher's StartupWMClass \"$startup_wm_class\"" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
fi

sleep 0.5  # let it paint
import -window root "$screenshot"
echo "screenshot: $screenshot"

"$close_window" "$window"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: closing the window ended the program with exit code $status" >&2
    exit 1
fi
echo "PASS: window shown with the launcher's WM_CLASS, screenshot taken, closed with exit code 0"
