#!/bin/sh
# Printing through CUPS, the real path: the report window's "Imprimir" on a
# queue made the default printer of a CUPS scheduler of the test's own.
#   1. two clicks print two identical one-page jobs, checked line by line by
#      check_printed_report (texts, x, cell tops, bold roots, faces);
#   2. a queue that refuses jobs (cupsreject), a stopped queue
#      (cupsdisable) and a queue that denies the user: the error display,
#      saying in Spanish what is wrong and what to do;
#   3. a queue that is not the default, and the queue removed: the error
#      display ("no default printer"), and nothing printed;
#   4. no scheduler: the error display says the print service is not
#      running, not that there is no default printer.
#
# The user's printers are never touched: every run starts its own cupsd,
# whose configuration, spool, state, logs and Unix socket all lie in one
# temporary folder (no TCP port), and every client (lpadmin, lpstat, the
# program under test) is pointed at that socket. The queue has cups-pdf's PPD
# (its filters make PostScript at the queue's resolution) and a backend of
# ours, print_backend.sh, that keeps each job in the temporary folder, where
# Ghostscript turns it into the PDF that poppler reads back, as cups-pdf
# would. At the end the scheduler is stopped and the folder removed: nothing
# is written anywhere else.
#
# Runs as any user: as root the scheduler runs the filters as lp, so the
# folder is left traversable (0711). Needs the packages cups-daemon,
# cups-client, cups-filters, printer-driver-cups-pdf (the PPD), ghostscript
# and poppler-utils. Skipped (77) where AppArmor confines cupsd to the
# system's own folders.
#
# Usage: print_cups.sh PRINT_REPORT CHECK_PRINTED_REPORT
set -eu
print_report=$1 check_printed_report=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/ui/cups_scheduler.sh
. "$here/cups_scheduler.sh"
# The CUPS tools' messages are read in English.
export LC_ALL=C.UTF-8 LANGUAGE=

step() { printf '\n---- %s\n' "$*"; }
fail() { echo "FAIL: $*"; exit 1; }

for tool in cupsd lpadmin lpstat cupsaccept cupsreject cupsenable cupsdisable cancel gs pdfinfo pdffonts pdftotext pdftocairo pdftohtml; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test)"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$ppd" ] || fail "printer-driver-cups-pdf is missing (its PPD $ppd)"
# The system's filters and helpers, shared into our own ServerBin.
system_bin=/usr/lib/cups
for helper in daemon/cups-exec filter/pdftopdf filter/pdftops; do
    [ -x "$system_bin/$helper" ] || fail "$system_bin/$helper is missing (cups-daemon, cups-filters)"
done
if grep -q '^/usr/sbin/cupsd (enforce)' /sys/kernel/security/apparmor/profiles 2>/dev/null; then
    echo "SKIP: AppArmor keeps cupsd to the system's CUPS folders; a scheduler of the test's own cannot run here"
    exit 77
fi

work=$(mktemp -d)
cupsd_pid=""

stop_scheduler() {
    [ -n "$cupsd_pid" ] || return 0
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=""
}
cleanup() {
    status=$?
    set +e
    stop_scheduler
    # The scheduler leaves some of its folders read-only (certs).
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

socket=$work/cupsd.sock
[ "${#socket}" -le 100 ] || fail "the socket path $socket is too long for a Unix socket; use a shorter TMPDIR"
# As root the scheduler runs the filters as lp, which must reach the spool.
chmod 711 "$work"
conf=$work/conf bin=$work/bin out=$work/out
mkdir -p "$bin/backend" "$out" "$work/printed"
mkdir -m 700 "$work/home" "$work/runtime" "$work/tmp"
for dir in daemon filter monitor notifier driver cgi-bin; do
    ln -s "$system_bin/$dir" "$bin/$dir"
done
# Owned by whoever runs cupsd and writable by nobody else: as root the
# scheduler runs it as root, and only so.
cp "$here/print_backend.sh" "$bin/backend/tesvana-test"
chmod 700 "$bin/backend/tesvana-test"

# Only our socket; no sharing, browsing or web pages; our backend.
scheduler_config "$work" "$socket" "ServerBin $bin"

# Every client talks to our scheduler only, whatever the caller's
# environment names: CUPS_SERVER is our socket; CUPS_SERVERROOT is our
# ServerRoot, so that libcups reads neither the machine's client.conf nor its
# lpoptions (whose Default names a printer for every user); no PRINTER or
# LPDEST, and a home without ~/.cups. libcups's and Qt's temporary files
# stay in the folder too.
unset PRINTER LPDEST CUPS_ENCRYPTION
export CUPS_SERVER="$socket" CUPS_SERVERROOT="$conf" HOME="$work/home" TMPDIR="$work/tmp" \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }  # its exit code is always 0

step "Scheduler and queue"
cupsd -t -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" >"$work/cupsd-test" 2>&1 ||
    fail "cupsd rejects the configuration: $(cat "$work/cupsd-test")"
cupsd -f -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" >"$work/log/cupsd-output" 2>&1 &
cupsd_pid=$!
tries=0
until scheduler_running; do
    tries=$((tries + 1))
    if ! kill -0 "$cupsd_pid" 2>/dev/null; then
        cupsd_pid=""
        cat "$work/log/cupsd-output" "$work/log/error_log" 2>/dev/null
        fail "cupsd did not start"
    fi
    [ "$tries" -le 100 ] || fail "cupsd did not accept requests within 10 s"
    sleep 0.1
done
echo "started cupsd ($cupsd_pid) on $socket"

queue=TesvanaPDF
# pdftocairo renders the PostScript (the default renderer turns the text
# into Type 3 glyphs that poppler cannot read).
add_queue() {
    lpadmin -x "$queue" 2>/dev/null || true
    lpadmin -p "$queue" -E -v "tesvana-test:$out" -P "$ppd" -o PageSize=A4 -o printer-is-shared=false \
        -o pdftops-renderer-default=pdftocairo 2>&1 | grep -v "drivers are deprecated" || true
    lpstat -v "$queue" >/dev/null 2>&1 || fail "could not add the queue $queue"
}
add_queue
lpadmin -d "$queue"
lpstat -d

# The queue's own resolution, which the program prints at: the default of
# the queue's PPD as the scheduler keeps it (where libcups reads it too;
# lpoptions would first try the scheduler on localhost:631).
dpi=$(sed -n 's/^\*DefaultResolution:[[:space:]]*\([0-9][0-9]*\)dpi.*/\1/p' "$conf/ppd/$queue.ppd")
[ -n "$dpi" ] || fail "the queue names no resolution"
echo "queue resolution: $dpi dpi"

run_report() { QT_QPA_PLATFORM=offscreen "$print_report" "$@"; }

# Waits until the queue has no pending job; the program has handed its jobs
# over by the time it exits (Qt submits inside QPainter::end()).
wait_for_queue() {
    tries=0
    while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || fail "the jobs of $queue did not finish within 30 s"
        sleep 0.1
    done
}

# The jobs the printer received since the last call, moved out of its folder.
received_jobs() {
    for job in "$out"/job_*.ps; do
        [ -e "$job" ] || continue
        mv "$job" "$work/printed/"
        echo "$work/printed/${job##*/}"
    done
}

step "Two clicks on \"Imprimir\": two identical pages"
run_report printed 2 || fail "printing showed an error or the window misbehaved"
wait_for_queue
jobs=$(received_jobs)
[ "$(printf '%s\n' "$jobs" | grep -c 'job_[0-9]*\.ps$')" -eq 2 ] || fail "expected two jobs at the printer, got: $jobs"
pdfs=""
for job in $jobs; do
    # PostScript's last comment, then the end-of-job ^D of PostScript printers.
    [ "$(tail -n 2 "$job" | tr -d '\r\n\004')" = "%%EOF" ] || fail "$job is incomplete"
    pdf=${job%.ps}.pdf
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -dAutoRotatePages=/None \
        -sOutputFile="$pdf" "$job" || fail "Ghostscript could not read $job"
    pdfs="$pdfs $pdf"
done
# shellcheck disable=SC2086  # job file names, no odd characters
"$check_printed_report" "$dpi" $pdfs

# expect_error WHAT PHRASE: one click shows the error display, whose text
# holds PHRASE and none of the scheduler's English.
expect_error() {
    shown=$(run_report error 1) || fail "$1 did not show the error display: $shown"
    printf '%s\n' "$shown"
    printf '%s\n' "$shown" | grep -qF -- "$2" || fail "$1: expected \"$2\" in the error display"
    if printf '%s\n' "$shown" | grep -qiE 'not accepting|forbidden|not authori|unavailable|Destination'; then
        fail "$1: the error display repeats the scheduler's English"
    fi
}

step "A queue that refuses jobs"
cupsreject "$queue"
expect_error "a refused job" "no acepta trabajos"
cupsaccept "$queue"
wait_for_queue
[ -z "$(received_jobs)" ] || fail "the refused job was printed"

step "A stopped queue"
cupsdisable "$queue"
expect_error "a job for a stopped printer" "está detenida"
# The job waits in the queue; it is not wanted on paper.
cancel -a "$queue"
cupsenable "$queue"
wait_for_queue
[ -z "$(received_jobs)" ] || fail "the job for the stopped printer was printed"

step "A queue that denies the user"
lpadmin -p "$queue" -u "deny:$(id -un)"
expect_error "a denied job" "no le permite imprimir"
lpadmin -p "$queue" -u allow:all
wait_for_queue
[ -z "$(received_jobs)" ] || fail "the denied job was printed"

step "A queue that is not the default"
add_queue  # added again without being made the default
lpstat -d | grep -q "no system default destination" || fail "the scheduler still has a default: $(lpstat -d)"
expect_error "printing without a default printer" "no hay ninguna impresora predeterminada"
wait_for_queue
[ -z "$(received_jobs)" ] || fail "printed on a queue that is not the default"

step "The queue removed"
lpadmin -x "$queue"
expect_error "printing without the queue" "no hay ninguna impresora predeterminada"

step "No scheduler"
stop_scheduler
scheduler_running && fail "cupsd did not stop"
expect_error "printing without a scheduler" "el servicio de impresión no está en marcha"

echo
echo "PASS: printed through CUPS as laid out; every failure showed the error display"
