#!/bin/sh
# The real program on a virtual X display opens "Comprobación de la
# instalación" with F3 typed on its main window, beside which it stands; a
# screenshot of the screen shows both (the check after typing 12 modules in
# series, too many for the default inverter's voltage), with the desktop
# behind them in one colour. Escape closes the check and leaves the main
# window, and closing that ends the program with exit code 0.
# Usage: installation_check_xvfb.sh PROGRAM CLOSE_WINDOW SCREENSHOT.png
set -eu
if [ "${1:-}" != "--inside" ]; then
    # -noreset: between two programs the server would reset, refusing the next one meanwhile.
    exec xvfb-run -a -s "-screen 0 1480x600x24 -nolisten tcp -noreset" sh "$0" --inside "$@"
fi
program=$2 close_window=$3 screenshot=$4
# shellcheck source=tests/ui/xvfb_windows.sh
. "$(dirname "$0")/xvfb_windows.sh"
check_caption="Comprobación de la instalación"
# x y width height of a window, as the X server has it.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

"$program" &
pid=$!
main=$(wait_for_window "$main_caption") || fail "no window captioned \"$main_caption\" appeared"
xdotool windowmove --sync "$main" 10 10
sleep 0.3
# No window manager gives the focus: the keys go to the main window.
xdotool windowfocus --sync "$main"
xdotool key F3
check=$(wait_for_window "$check_caption") || fail "F3 opened no \"$check_caption\" window"
xdotool windowmove --sync "$check" 344 10
xdotool windowfocus --sync "$check"
# The focus starts in "Módulos en serie (Ns)": 12 typed over the 10 there.
xdotool key ctrl+a
xdotool type --delay 60 12
sleep 1  # let it paint, and the verdicts be spoken

root=$(dirname "$screenshot")/comprobacion-pantalla.png
import -window root "$root"
# The screen outside the two windows in a desktop's colour, not black.
read -r mx my mw mh <<GEOMETRY
$(geometry "$main")
GEOMETRY
read -r cx cy cw ch <<GEOMETRY
$(geometry "$check")
GEOMETRY
width=$((cx + cw + 10)) height=$((cy + ch + 10))
[ "$height" -ge $((my + mh + 10)) ] || height=$((my + mh + 10))
convert -size "${width}x${height}" xc:'#5d7083' \( "$root" -crop "${width}x${height}+0+0" +repage \) \
    \( -size "${width}x${height}" xc:black -fill white \
       -draw "rectangle $mx,$my $((mx + mw - 1)),$((my + mh - 1))" \
       -draw "rectangle $cx,$cy $((cx + cw - 1)),$((cy + ch - 1))" \) \
    -composite "$screenshot"
echo "screenshot: $screenshot"

xdotool key Escape
tries=0
while visible "$check_caption"; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "Escape did not close \"$check_caption\""
    sleep 0.1
done
visible "$main_caption" || fail "closing the check closed the main window too"

"$close_window" "$main"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "closing the main window ended the program with exit code $status"
echo "PASS: F3 opened \"$check_caption\", Escape closed it, the program ended with exit code 0"
