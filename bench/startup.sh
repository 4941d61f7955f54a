#!/bin/sh
# Start-up of the whole program, from the command to its first painted
# frame, against the bare window with the same two lists. Both programs end
# themselves after that frame (main_first_frame runs main.cpp's start-up).
# Prints the median of RUNS starts: the wall time, and the CPU time (user and
# system) that the process reports, in milliseconds, with the ratios.
# Usage: bench/startup.sh MAIN_FIRST_FRAME BARE_WINDOW  (QT_QPA_PLATFORM: offscreen unless set)
set -eu
program=$1
bare=$2
runs=${RUNS:-21}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

now_ns() { date +%s%N; }

# Runs $@ once; prints "wall_ms cpu_ms".
one_start() {
    start=$(now_ns)
    cpu=$("$@" 2>/dev/null | awk '/^cpu_ms/ {print $2}')
    end=$(now_ns)
    echo "$(( (end - start) / 1000 )) $cpu" | awk '{printf "%.3f %s\n", $1 / 1000, $2}'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# One start of each first, unmeasured: the libraries and fonts in the page cache.
one_start "$bare" --first-frame >/dev/null
one_start "$program" >/dev/null

results=$(mktemp)
i=0
while [ "$i" -lt "$runs" ]; do
    echo "bare $(one_start "$bare" --first-frame)" >>"$results"
    echo "main $(one_start "$program")" >>"$results"
    i=$((i + 1))
done
pick() { awk -v who="$1" -v col="$2" '$1 == who {print $col}' "$results" | median; }
bare_wall=$(pick bare 2)
bare_cpu=$(pick bare 3)
main_wall=$(pick main 2)
main_cpu=$(pick main 3)
rm -f "$results"
echo "Start-up to the first frame ($QT_QPA_PLATFORM platform, median of $runs starts):"
awk -v mw="$main_wall" -v mc="$main_cpu" -v bw="$bare_wall" -v bc="$bare_cpu" 'BEGIN {
    printf "  wall  tesvana %.1f ms, bare window %.1f ms, ratio %.2f\n", mw, bw, mw / bw
    printf "  CPU   tesvana %.1f ms, bare window %.1f ms, ratio %.2f (goal: at most 1.20)\n", mc, bc, mc / bc
}'
