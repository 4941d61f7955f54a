#!/bin/sh
# The real program on a virtual X display: it starts, its window appears
# with the caption, a screenshot is taken, and closing the window ends the
# program with exit code 0.
# Usage: smoke_xvfb.sh PROGRAM CLOSE_WINDOW SCREENSHOT.png
set -eu
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" sh "$0" --inside "$@"
fi
program=$2 close_window=$3 screenshot=$4
caption="Tesvana para venta a red - Quirvel S.A."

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
echo "PASS: window shown, screenshot taken, closed with exit code 0"
