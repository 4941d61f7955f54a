# shellcheck shell=sh disable=SC2034,SC2154  # captions used, and $pid set, by the sourcing script
# Sourced by the tests that drive the real program on a virtual X display:
# its captions, and finding its windows by caption. The sourcing script sets
# $pid to the program's process once it has started it.
main_caption="Tesvana para venta a red - Quirvel S.A."
report_caption="Información ampliada"

fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}
# Prints the id of the visible window with this caption, waiting up to 10 s.
wait_for_window() {
    tries=0
    while :; do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    echo "$found"
}
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
