#!/bin/sh
# What a blind user hears: the real program spoken by the screen reader
# Orca, in Spanish, on a virtual X display. Orca's own "SPEECH OUTPUT" lines
# are compared with what must be heard (orca_speech.py).
#
# Everything is the test's own: a session bus (on which the accessibility
# bus starts), an X display (xvfb-run -a picks a free one), a home, data,
# configuration and runtime folder, and a speech-dispatcher whose one
# speech module says nothing and sends no sound (without a sound device a
# real one makes Orca wait after a few sentences). Orca starts first, then
# the program, as on a desktop where the user depends on the screen reader.
# Usage: orca_xvfb.sh PROGRAM [KEEP_DIR]  (KEEP_DIR: where the debug file and
# the logs are copied for reading afterwards)
set -eu
python=/usr/bin/python3  # Debian's, which has Orca and the AT-SPI bindings
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--inside" ]; then
    missing=""
    command -v xvfb-run >/dev/null || missing="$missing xvfb"
    command -v xdotool >/dev/null || missing="$missing xdotool"
    command -v dbus-run-session >/dev/null || missing="$missing dbus-daemon"
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
    [ -x /usr/bin/orca ] || missing="$missing orca"
    [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || missing="$missing speech-dispatcher"
    locale -a 2>/dev/null | grep -qix 'es_ES.utf-\{0,1\}8' || missing="$missing locale:es_ES.UTF-8"
    if [ -n "$missing" ]; then
        echo "FAIL: missing:$missing (scripts/install-deps test installs them)" >&2
        exit 1
    fi
    work=$(mktemp -d "${TMPDIR:-/tmp}/tesvana-orca.XXXXXX")
    keep=${2:-}
    cleanup() {
        if [ -n "$keep" ]; then
            mkdir -p "$keep"
            cp "$work"/orca-debug.out "$work"/orca.log "$work"/program.log "$work"/speechd/* "$keep"/ 2>/dev/null || true
        fi
        rm -rf "$work"
    }
    trap cleanup EXIT
    trap 'exit 1' HUP INT TERM
    mkdir -p "$work/home/.config/speech-dispatcher/modules" "$work/home/.local/share/orca" "$work/runtime" \
        "$work/speechd"
    chmod 700 "$work/runtime"
    # The speech module: a command that reads nothing aloud.
    cat >"$work/home/.config/speech-dispatcher/modules/silencio.conf" <<'CONF'
GenericExecuteSynth "true"
GenericLanguage "es" "es" "utf-8"
AddVoice "es" "MALE1" "es"
CONF
    cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speechd"
AddModule "silencio" "sd_generic" "silencio.conf"
DefaultModule silencio
DefaultLanguage "es"
AudioOutputMethod "libao"
CONF
    # libao's null driver: sound that goes nowhere, at once.
    echo "default_driver=null" >"$work/home/.libao"
    unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS SPEECHD_ADDRESS
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
    export LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8 LANGUAGE=es
    export TESVANA_ORCA_WORK="$work"
    # -noreset: see smoke_xvfb.sh.
    status=0
    dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" \
        sh "$0" --inside "$@" || status=$?
    exit $status
fi
program=$2
work=$TESVANA_ORCA_WORK
# The program's own components: one module, "Lumbrera LB-300M (propio)".
mkdir -p "$work/data"
XDG_DATA_HOME="$work/data" "$program" --importar "$here/fixtures/completo.PAN" >/dev/null
mkdir -p "$XDG_RUNTIME_DIR/speech-dispatcher"
speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
    --communication-method unix_socket --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
    >"$work/speechd/speechd.out" 2>&1 &
speechd=$!
"$python" -B "$here/orca_start.py" --debug-file "$work/orca-debug.out" >"$work/orca.log" 2>&1 &
orca=$!
# Orca does not always end on SIGTERM.
trap 'kill -KILL $orca $speechd 2>/dev/null || true; wait 2>/dev/null || true' EXIT
TESVANA_ORCA_PID=$orca "$python" -B "$here/orca_speech.py" "$program" "$work/orca-debug.out" "$work/program.log" "$work/data"
