#!/bin/sh
# The real program on a virtual X display, with its report window: a click
# on "Más información" opens "Información ampliada", a screenshot of it is
# taken, its close box closes it and leaves the main window, and closing
# the main window ends the program with exit code 0. Started again, with
# the report window open, SIGTERM, SIGHUP and SIGINT each end the program
# with exit code 0, as a session ending asks.
# Usage: report_xvfb.sh PROGRAM CLOSE_WINDOW SCREENSHOT.png
set -eu
if [ "${1:-}" != "--inside" ]; then
    # -noreset: between two programs the server would reset, refusing the next one meanwhile.
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" sh "$0" --inside "$@"
fi
program=$2 close_window=$3 screenshot=$4
# shellcheck source=tests/ui/xvfb_windows.sh
. "$(dirname "$0")/xvfb_windows.sh"

"$program" &
pid=$!
main=$(wait_for_window "$main_caption") || fail "no window captioned \"$main_caption\" appeared"
sleep 0.3

# "Más información" (SpeedButton1) lies at 8, 120 and is 45 x 45 pixels.
xdotool mousemove --window "$main" 30 142 click 1
report=$(wait_for_window "$report_caption") || fail "\"Más información\" opened no \"$report_caption\" window"
sleep 0.5  # let it paint
import -window "$report" "$screenshot"
echo "screenshot: $screenshot"

"$close_window" "$report"
tries=0
while visible "$report_caption"; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "the close box did not close the report window"
    sleep 0.1
done
visible "$main_caption" || fail "closing the report window closed the main window too"

"$close_window" "$main"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "closing the main window ended the program with exit code $status"

# SIGTERM, SIGHUP and SIGINT, as a session ending or a terminal sends them,
# with the report open. The program starts with their default actions: a
# shell starts background jobs with SIGINT ignored, nohup with SIGHUP.
for signal in TERM HUP INT; do
    env --default-signal=TERM,HUP,INT "$program" &
    pid=$!
    main=$(wait_for_window "$main_caption") || fail "no window captioned \"$main_caption\" appeared before SIG$signal"
    sleep 0.3
    xdotool mousemove --window "$main" 30 142 click 1
    wait_for_window "$report_caption" >/dev/null || fail "\"Más información\" opened no \"$report_caption\" window before SIG$signal"
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal with the report window open ended the program with exit code $status, not 0"
done
echo "PASS: report window opened, screenshot taken, closed by its close box; program ended with exit code 0, by SIGTERM, SIGHUP and SIGINT too"
