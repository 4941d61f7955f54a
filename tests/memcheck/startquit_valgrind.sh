#!/bin/sh
# The real program under valgrind's memcheck on a virtual X display: it
# starts, shows its window, and closing the window as a window manager's
# close box does ends it with exit code 0, no memory error and no leak
# (definite, indirect or possible). valgrind.supp holds the only reports
# let through, all of them the toolkit's and its libraries', each with its
# reason; every other report is printed with a ready-made suppression entry,
# to be fixed rather than added without a reason.
# Usage: startquit_valgrind.sh PROGRAM CLOSE_WINDOW SUPPRESSIONS LOG
set -eu
# Exit code of the inside part when the program could not reach the display.
no_display=75
if [ "${1:-}" != "--inside" ]; then
    if ! command -v valgrind >/dev/null 2>&1; then
        echo "FAIL: valgrind is not installed (scripts/install-deps test)" >&2
        exit 1
    fi
    # xvfb-run -a takes the first display number without a lock file, from
    # 99 up; other virtual displays starting at the same moment (the other
    # window tests, other builds on the machine) would take the same one.
    # Starting the search at a number of our own keeps them apart. A display
    # that is still lost to the program is tried again, twice at most.
    for attempt in 1 2 3; do
        status=0
        xvfb-run -a -n "$(($$ % 800 + 100 * attempt))" -s "-screen 0 800x600x24 -nolisten tcp -noreset" \
            sh "$0" --inside "$@" || status=$?
        [ "$status" -ne "$no_display" ] && exit "$status"
        echo "the virtual display could not be reached; again" >&2
    done
    exit 1
fi
program=$2 close_window=$3 suppressions=$4 log=$5
caption="Tesvana para venta a red - Quirvel S.A."

# A child that the libraries fork (D-Bus looking for a session bus) is not
# ours: only the program's own process is checked.
valgrind --tool=memcheck --error-exitcode=97 --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --child-silent-after-fork=yes --num-callers=40 --suppressions="$suppressions" \
    --gen-suppressions=all --log-file="$log" "$program" 2>"$log.stderr" &
pid=$!

# Under memcheck the start-up takes some twenty times as long.
window=""
tries=0
while [ -z "$window" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        cat "$log.stderr" >&2
        grep -q "could not connect to display" "$log.stderr" && exit "$no_display"
        cat "$log" >&2
        echo "FAIL: no window captioned \"$caption\" appeared" >&2
        exit 1
    fi
    sleep 0.2
    window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1 || true)
done
sleep 1  # let it paint

"$close_window" "$window"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ] || ! grep -q "ERROR SUMMARY: 0 errors" "$log"; then
    cat "$log.stderr" "$log" >&2
    echo "FAIL: exit code $status under memcheck (97: memory errors or leaks); the log is $log" >&2
    exit 1
fi
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|suppressed:" "$log" || true
echo "PASS: started and quit under memcheck with no error and no leak"
