#!/bin/sh
# Printing through CUPS, the real path: the report window's "Imprimir" on a
# cups-pdf queue made the default printer, the PDF read back with poppler.
#   1. two clicks print two identical one-page jobs, checked line by line by
#      check_printed_report (texts, x, cell tops, bold roots, faces);
#   2. a queue that refuses jobs (cupsreject): the error display;
#   3. a queue that is not the default, and the queue removed: the error
#      display, and nothing printed;
#   4. no scheduler: the error display.
#
# It starts its own scheduler when none is running and stops it again; on a
# running one it adds its own queue and restores the former default. What it
# created (the queue, the PDF files, the scheduler's state files when it ran
# the scheduler) is removed at the end, so a second run finds the machine as
# the first did. Needs root (to run cupsd and lpadmin) and the packages cups,
# printer-driver-cups-pdf and poppler-utils; skipped (77) without root.
#
# Usage: print_cups.sh PRINT_REPORT CHECK_PRINTED_REPORT
# shellcheck disable=SC2012  # ls of cups-pdf's output: job file names, no odd characters
set -eu
print_report=$1 check_printed_report=$2
# The CUPS tools' messages are read in English.
export LC_ALL=C.UTF-8 LANGUAGE=

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: running a CUPS scheduler and adding a queue needs root"
    exit 77
fi
for tool in cupsd lpadmin lpstat lpoptions cupsaccept cupsreject pdfinfo pdffonts pdftotext pdftocairo pdftohtml flock; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps test)"; exit 1; }
done
ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
[ -e /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || { echo "FAIL: printer-driver-cups-pdf is missing"; exit 1; }

# One run at a time on this machine, whichever build directory it comes from.
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/tesvana-print-cups.lock"
flock -w 600 9

queue=TesvanaPDF
work=$(mktemp -d)
# Where a scheduler keeps its state; a list, split on purpose where it is used.
state_dirs="/etc/cups /var/spool/cups /var/cache/cups /var/log/cups /var/spool/cups-pdf /run/cups"
own_scheduler=no
cupsd_pid=""
former_default=""
out_dir_created=no

step() { printf '\n---- %s\n' "$*"; }
fail() { echo "FAIL: $*"; exit 1; }
scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }  # its exit code is always 0

stop_scheduler() {
    [ -n "$cupsd_pid" ] || return 0
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=""
}

cleanup() {
    status=$?
    set +e
    if scheduler_running; then
        lpadmin -x "$queue" 2>/dev/null
        [ -n "$former_default" ] && lpadmin -d "$former_default"
    fi
    if [ "$own_scheduler" = yes ]; then
        stop_scheduler
        # The scheduler's files that were not there before it ran.
        # shellcheck disable=SC2086
        find $state_dirs 2>/dev/null | sort >"$work/state-after"
        comm -13 "$work/state-before" "$work/state-after" | sort -r | while read -r path; do
            if [ -d "$path" ]; then rmdir "$path"; else rm -f "$path"; fi
        done
    fi
    if [ -n "${out_dir:-}" ] && [ -d "$out_dir" ]; then
        ls "$out_dir" | sort >"$work/out-end"
        comm -13 "$work/out-before" "$work/out-end" | while read -r name; do rm -f "$out_dir/$name"; done
        [ "$out_dir_created" = yes ] && rmdir "$out_dir"
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The programs run with nobody's printer choice but the scheduler's: no
# PRINTER or LPDEST, and a home without ~/.cups/lpoptions.
mkdir -m 700 "$work/home" "$work/runtime"
run_report() {
    env -u PRINTER -u LPDEST HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        "$@"
}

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

# The PDF files that appeared in the output directory since the last call.
new_pdfs() {
    ls "$out_dir" | sort >"$work/out-now"
    comm -13 "$work/out-seen" "$work/out-now" | sed "s|^|$out_dir/|"
    cp "$work/out-now" "$work/out-seen"
}

step "Scheduler and queue"
if scheduler_running; then
    echo "using the running scheduler"
    former_default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
    [ "$former_default" = "$queue" ] && former_default=""
else
    # shellcheck disable=SC2086
    find $state_dirs 2>/dev/null | sort >"$work/state-before"
    cupsd -f >/dev/null 2>&1 &
    cupsd_pid=$!
    own_scheduler=yes
    tries=0
    until scheduler_running; do
        tries=$((tries + 1))
        kill -0 "$cupsd_pid" 2>/dev/null || { cupsd_pid=""; fail "cupsd did not start"; }
        [ "$tries" -le 100 ] || fail "cupsd did not accept requests within 10 s"
        sleep 0.1
    done
    echo "started cupsd ($cupsd_pid)"
fi
# pdftocairo renders the PostScript (the default renderer turns the text
# into Type 3 glyphs that poppler cannot read); TitlePref takes the job's
# title for the file name.
add_queue() {
    lpadmin -x "$queue" 2>/dev/null || true
    lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" -o PageSize=A4 -o printer-is-shared=false \
        -o pdftops-renderer-default=pdftocairo -o TitlePref=1 2>&1 | grep -v "drivers are deprecated" || true
    lpstat -v "$queue" >/dev/null 2>&1 || fail "could not add the queue $queue"
}
add_queue
lpadmin -d "$queue"
lpstat -d

# Where cups-pdf writes: its Out setting, ${HOME} being the job owner's home.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out_dir=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf | tail -n 1)
out_dir=$(printf '%s' "${out_dir:-/var/spool/cups-pdf/\${USER\}}" | sed "s|\${HOME}|$home|; s|\${USER}|$(id -un)|")
if [ ! -d "$out_dir" ]; then
    mkdir -p "$out_dir"
    out_dir_created=yes
fi
ls "$out_dir" | sort >"$work/out-before"
cp "$work/out-before" "$work/out-seen"

# The queue's own resolution, which the program prints at: the starred
# choice of its Resolution option (with no user's options, as the program).
dpi=$(HOME="$work/home" lpoptions -p "$queue" -l | sed -n 's/^Resolution[^:]*:.*\*\([0-9][0-9]*\)dpi.*/\1/p')
[ -n "$dpi" ] || fail "the queue names no resolution"
echo "queue resolution: $dpi dpi"

step "Two clicks on \"Imprimir\": two identical pages"
run_report "$print_report" printed 2 || fail "printing showed an error or the window misbehaved"
wait_for_queue
pdfs=$(new_pdfs)
[ "$(printf '%s\n' "$pdfs" | grep -c 'job_[0-9]*\.pdf$')" -eq 2 ] || fail "expected two new PDF files, got: $pdfs"
for pdf in $pdfs; do
    [ "$(tail -c 6 "$pdf" | tr -d '\n')" = "%%EOF" ] || fail "$pdf is incomplete"
done
# shellcheck disable=SC2086
"$check_printed_report" "$dpi" $pdfs

step "A queue that refuses jobs"
cupsreject "$queue"
run_report "$print_report" error 1 || fail "a refused job did not show the error display"
cupsaccept "$queue"
wait_for_queue
[ -z "$(new_pdfs)" ] || fail "the refused job was printed"

step "A queue that is not the default"
add_queue  # added again without being made the default
lpstat -d | grep -q "no system default destination" || fail "the scheduler still has a default: $(lpstat -d)"
run_report "$print_report" error 1 || fail "printing without a default printer did not show the error display"
wait_for_queue
[ -z "$(new_pdfs)" ] || fail "printed on a queue that is not the default"

step "The queue removed"
lpadmin -x "$queue"
run_report "$print_report" error 1 || fail "printing without the queue did not show the error display"

step "No scheduler"
if [ "$own_scheduler" = yes ]; then
    stop_scheduler
    scheduler_running && fail "cupsd did not stop"
    run_report "$print_report" error 1 || fail "printing without a scheduler did not show the error display"
else
    # Not ours to stop: the program is pointed at a scheduler that is not there.
    run_report CUPS_SERVER="$work/no-scheduler.sock" "$print_report" error 1 ||
        fail "printing without a scheduler did not show the error display"
fi

echo
echo "PASS: printed through CUPS as laid out; every failure showed the error display"
