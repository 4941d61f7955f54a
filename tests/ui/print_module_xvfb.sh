#!/bin/sh
# The real program on a virtual X display loads its printing module, from
# lib/tesvana beside its own folder, on the first print and not before:
# with no printer (libcups pointed at a scheduler that does not exist, none
# named in the environment), "Imprimir" in the report window shows the
# error display, and the loader's log shows the module and libcups started
# only then. SIGTERM then ends the program with exit code 0.
# Usage: print_module_xvfb.sh PROGRAM LOG_DIR
set -eu
if [ "${1:-}" != "--inside" ]; then
    # -noreset: between two programs the server would reset, refusing the next one meanwhile.
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" sh "$0" --inside "$@"
fi
program=$2 logs=$3
module=$(realpath -m "$(dirname "$(realpath "$program")")/../lib/tesvana/libtesvana_print.so")
# shellcheck source=tests/ui/xvfb_windows.sh
. "$(dirname "$0")/xvfb_windows.sh"
error_caption="Tesvana de módulos"
started() { grep -q "calling init: $1" "$log"; }

rm -rf "$logs"
mkdir -p "$logs"
unset PRINTER LPDEST
CUPS_SERVER="$logs/no-scheduler.sock" LD_DEBUG=files LD_DEBUG_OUTPUT="$logs/ld" "$program" &
pid=$!
log="$logs/ld.$pid"
main=$(wait_for_window "$main_caption") || fail "no window captioned \"$main_caption\" appeared"
sleep 0.3
if started "$module" || started ".*/libcups\.so"; then fail "the start loaded the printing module or libcups"; fi

# "Más información" (SpeedButton1) at 8, 120, 45 x 45; "Imprimir" (BitBtn2) at 32, 448, 81 x 33.
xdotool mousemove --window "$main" 30 142 click 1
report=$(wait_for_window "$report_caption") || fail "\"Más información\" opened no \"$report_caption\" window"
sleep 0.3
xdotool mousemove --window "$report" 72 464 click 1
wait_for_window "$error_caption" >/dev/null || fail "\"Imprimir\" without a printer showed no error display"
started "$module" || fail "printing did not load $module (loader's log: $log)"
started ".*/libcups\.so" || fail "printing did not load libcups (loader's log: $log)"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with exit code $status"
echo "PASS: $module loaded on the first print"
