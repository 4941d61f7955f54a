#!/bin/sh
# The real program on Wayland, on a headless Weston of its own: the main
# window comes up, "Más información" (pressed through the accessibility
# interface, as headless Weston takes no input) opens "Información
# ampliada", its "Cerrar" closes it, and SIGTERM, as a session ending sends
# it, ends the program with exit code 0. The program's protocol log shows
# that both windows reached the compositor with the launcher's app_id.
# Usage: wayland_weston.sh PROGRAM WORK_DIR
# WORK_DIR keeps Weston's log and the program's protocol log.
set -eu
# Debian's Python, which has the AT-SPI bindings, whatever python3 is first on the PATH.
python=/usr/bin/python3
here=$(cd "$(dirname "$0")" && pwd)
app_id=es.quirvel.Tesvana
main_caption="Tesvana para venta a red - Quirvel S.A."
report_caption="Información ampliada"

if [ "${1:-}" != "--inside" ]; then
    missing=""
    command -v weston >/dev/null || missing="$missing weston"
    command -v dbus-run-session >/dev/null || missing="$missing dbus-daemon"
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
    "$python" -c "import pyatspi" 2>/dev/null || missing="$missing python3-pyatspi"
    if [ -n "$missing" ]; then
        echo "FAIL: missing:$missing (scripts/install-deps test installs them)" >&2
        exit 1
    fi
    # A session bus of its own, on which the accessibility bus starts.
    exec dbus-run-session -- sh "$0" --inside "$@"
fi
program=$2 work=$3
mkdir -p "$work"
weston_log=$work/weston.log program_log=$work/program-wayland.log
rm -f "$weston_log" "$program_log"

# Nothing of the caller's display, accessibility bus or Wayland choices.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET AT_SPI_BUS_ADDRESS QT_WAYLAND_SHELL_INTEGRATION
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tesvana-wayland.XXXXXX")  # mode 0700, as Wayland wants
export XDG_RUNTIME_DIR
socket=wayland-tesvana
weston_pid="" pid=""
cleanup() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    [ -z "$weston_pid" ] || { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$program_log" ]; then
        echo "--- the program's messages (protocol lines left out):" >&2
        grep -v '^\[ *[0-9.]*\] ' "$program_log" | tail -n 20 >&2 || true
    fi
    exit 1
}

# The pixman renderer: the compositor really draws what it is sent.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
    --idle-time=0 --no-config --log="$weston_log" &
weston_pid=$!
tries=0
while [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        cat "$weston_log" >&2 || true
        fail "headless Weston did not start"
    fi
    sleep 0.1
done

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client \
    "$program" 2>"$program_log" &
pid=$!

"$python" -B "$here/open_report_atspi.py" "$pid" || fail "the report window did not open and close through AT-SPI"
kill -0 "$pid" 2>/dev/null || fail "the program ended before it was asked to"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with exit code $status, not 0"
echo "SIGTERM ended the program with exit code 0"
kill -0 "$weston_pid" 2>/dev/null || fail "Weston ended during the test; its log: $weston_log"

"$python" "$here/check_wayland_log.py" "$program_log" "$app_id" "$main_caption" "$report_caption" ||
    fail "the windows did not all reach the compositor (protocol log: $program_log)"
echo "PASS: both windows reached headless Weston with app_id $app_id; SIGTERM ended the program with exit code 0"
