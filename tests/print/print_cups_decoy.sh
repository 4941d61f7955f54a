#!/bin/sh
# print_cups.sh leaves the user's printers alone. A decoy scheduler stands
# for a desktop's CUPS: its own folder and socket (and localhost:631 where
# that port is free to take), a queue "Decoy" that prints nowhere and is its
# default. print_cups.sh then runs with everything a desktop user's
# environment has pointing at the decoy: CUPS_SERVER, PRINTER, LPDEST, and a
# home whose ~/.cups names the decoy as server and default. Afterwards:
#   - the decoy received no request at all (its access log, which logs every
#     request, did not grow), and is still running;
#   - its queues, default, printer states and printers.conf are as before;
#   - print_cups.sh left nothing in its temporary folder, nor in the
#     machine's /etc/cups or /var/spool/cups-pdf.
# print_cups.sh must pass as well; when it skips (77), so does this test.
#
# Usage: print_cups_decoy.sh PRINT_CUPS_SH PRINT_REPORT CHECK_PRINTED_REPORT
set -eu
print_cups=$1 print_report=$2 check_printed_report=$3
# shellcheck source=tests/ui/cups_scheduler.sh
. "$(dirname "$0")/cups_scheduler.sh"
export LC_ALL=C.UTF-8 LANGUAGE=

fail() { echo "FAIL: $*"; exit 1; }
for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test)"
done
if grep -q '^/usr/sbin/cupsd (enforce)' /sys/kernel/security/apparmor/profiles 2>/dev/null; then
    echo "SKIP: AppArmor keeps cupsd to the system's CUPS folders; a decoy scheduler cannot run here"
    exit 77
fi

decoy=$(mktemp -d)
decoy_pid=""
cleanup() {
    status=$?
    set +e
    if [ -n "$decoy_pid" ]; then
        kill "$decoy_pid" 2>/dev/null
        wait "$decoy_pid" 2>/dev/null
    fi
    chmod -R u+w "$decoy" 2>/dev/null
    rm -rf "$decoy"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

socket=$decoy/cupsd.sock
chmod 711 "$decoy"
mkdir -p "$decoy/home/.cups" "$decoy/tmp"
# Every request is logged, whatever its outcome; printers.conf is written
# at once after a change. localhost:631 is taken only where it is free (and
# we may bind it): libcups falls back to it.
scheduler_config "$decoy" "$socket" "" "Listen localhost:631
DirtyCleanInterval 0"
cupsd -f -c "$decoy/conf/cupsd.conf" -s "$decoy/conf/cups-files.conf" >"$decoy/log/cupsd-output" 2>&1 &
decoy_pid=$!

decoy_client() { env -u PRINTER -u LPDEST CUPS_SERVER="$socket" CUPS_SERVERROOT="$decoy/conf" HOME="$decoy/home" "$@"; }
tries=0
until decoy_client lpstat -r 2>/dev/null | grep -q "scheduler is running"; do
    tries=$((tries + 1))
    kill -0 "$decoy_pid" 2>/dev/null || { decoy_pid=""; cat "$decoy/log/cupsd-output"; fail "the decoy cupsd did not start"; }
    [ "$tries" -le 100 ] || fail "the decoy cupsd did not accept requests within 10 s"
    sleep 0.1
done
if grep -q "Unable to open listen socket for address .*:631" "$decoy/log/error_log"; then
    echo "note: localhost:631 is not the decoy's (taken, or not ours to bind); the decoy watches its socket only"
else
    echo "the decoy listens on $socket and localhost:631"
fi

decoy_client lpadmin -p Decoy -E -v file:///dev/null 2>&1 | grep -v "deprecated" || true
decoy_client lpadmin -d Decoy
# The desktop user's own CUPS settings, both naming the decoy.
echo "ServerName $socket" >"$decoy/home/.cups/client.conf"
echo "Default Decoy" >"$decoy/home/.cups/lpoptions"

# What print_cups.sh must not change. The machine's CUPS folders: by name
# only, as a scheduler of the machine may rewrite its files meanwhile.
record() {
    {
        decoy_client lpstat -v -d -p
        decoy_client lpstat -o
        echo "-- printers.conf"
        cat "$decoy/conf/printers.conf"
        echo "-- the decoy's home"
        find "$decoy/home" | sort
        cat "$decoy/home/.cups/client.conf" "$decoy/home/.cups/lpoptions"
        echo "-- the machine's CUPS folders"
        find /etc/cups /var/spool/cups-pdf 2>/dev/null | sort
    } >"$1" 2>&1
}
tries=0
until grep -q "^<DefaultPrinter Decoy>" "$decoy/conf/printers.conf" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the decoy's printers.conf names no default printer Decoy"
    sleep 0.1
done
record "$decoy/before"
grep -q "^system default destination: Decoy$" "$decoy/before" || fail "the decoy has no default: $(cat "$decoy/before")"
# The requests just made were logged: an unchanged log means no request.
[ -s "$decoy/log/access_log" ] || fail "the decoy's access log records nothing"
log_size=$(wc -c <"$decoy/log/access_log")

echo "---- print_cups.sh, with a desktop user's environment naming the decoy"
status=0
env CUPS_SERVER="$socket" PRINTER=Decoy LPDEST=Decoy HOME="$decoy/home" TMPDIR="$decoy/tmp" \
    sh "$print_cups" "$print_report" "$check_printed_report" || status=$?
echo "---- print_cups.sh exited with $status"

failed=no
problem() { echo "FAIL: $*"; failed=yes; }
# First, before our own requests below add to it.
if [ "$(wc -c <"$decoy/log/access_log")" -ne "$log_size" ]; then
    problem "the decoy received requests during the run:
$(tail -c +$((log_size + 1)) "$decoy/log/access_log")"
fi
kill -0 "$decoy_pid" 2>/dev/null || problem "the decoy scheduler is gone"
record "$decoy/after"
cmp -s "$decoy/before" "$decoy/after" || problem "the decoy or the machine changed:
$(diff "$decoy/before" "$decoy/after")"
[ -z "$(ls -A "$decoy/tmp")" ] || problem "print_cups.sh left files in its temporary folder: $(ls -A "$decoy/tmp")"

[ "$failed" = no ] || exit 1
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || fail "print_cups.sh failed"
echo "PASS: the decoy scheduler saw no request and is as it was"
