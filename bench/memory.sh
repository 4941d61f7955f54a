#!/bin/sh
# Resident memory of the idle program against the bare window with the same
# two lists. Each program is started, left until it has used no CPU for half
# a second (up and idle), and its VmRSS is read from /proc; the median of
# RUNS starts is printed in kB, with the ratio.
# Usage: bench/memory.sh TESVANA BARE_WINDOW  (QT_QPA_PLATFORM: offscreen unless set)
set -eu
program=$1
bare=$2
runs=${RUNS:-5}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

# CPU ticks used so far by process $1.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts $@, waits until it is idle, prints its VmRSS in kB and ends it.
idle_rss() {
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    before=$(ticks "$pid")
    while :; do
        sleep 0.5
        now=$(ticks "$pid")
        [ "$now" = "$before" ] && break
        before=$now
    done
    awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

program_runs=""
bare_runs=""
i=0
while [ "$i" -lt "$runs" ]; do
    bare_runs="$bare_runs $(idle_rss "$bare")"
    program_runs="$program_runs $(idle_rss "$program")"
    i=$((i + 1))
done
program_kb=$(echo "$program_runs" | tr ' ' '\n' | grep . | median)
bare_kb=$(echo "$bare_runs" | tr ' ' '\n' | grep . | median)
echo "Idle resident memory ($QT_QPA_PLATFORM platform, median of $runs starts):"
echo "  tesvana      $program_kb kB"
echo "  bare window  $bare_kb kB"
awk -v p="$program_kb" -v b="$bare_kb" 'BEGIN {printf "  ratio        %.2f (goal: at most 1.20)\n", p / b}'
