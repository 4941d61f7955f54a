#!/bin/sh
# The printer of print_cups.sh's queue: a CUPS backend that keeps each job's
# data as it reaches the printer (PostScript, after the queue's filters) in
# the folder its device URI names, tesvana-test:/FOLDER, as job_ID.ps. A job
# file appears only once complete.
#
# Called by the scheduler as: tesvana-test JOB USER TITLE COPIES OPTIONS [FILE]
# (without arguments: the device listing line).
set -eu
if [ $# -eq 0 ]; then
    echo 'direct tesvana-test "Unknown" "Tesvana test printer"'
    exit 0
fi
if [ $# -lt 5 ]; then
    echo "ERROR: usage: tesvana-test JOB USER TITLE COPIES OPTIONS [FILE]" >&2
    exit 1
fi
folder=${DEVICE_URI#tesvana-test:}
[ -d "$folder" ] || { echo "ERROR: no folder $folder" >&2; exit 1; }
if [ $# -ge 6 ]; then
    cat -- "$6" >"$folder/.job_$1.part"
else
    cat >"$folder/.job_$1.part"
fi
mv "$folder/.job_$1.part" "$folder/job_$1.ps"
