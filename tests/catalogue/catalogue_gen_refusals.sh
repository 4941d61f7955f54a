#!/bin/sh
# The catalogue tool stops the build on a broken source, naming the file,
# line and field: each case edits a copy of the real sources and checks the
# message. Usage: catalogue_gen_refusals.sh CATALOGUE_GEN CATALOGUE_DIR
set -u
tool=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# refuses NAME MESSAGE FILE SED-SCRIPT: the tool fails with MESSAGE in its
# error once FILE (records.h, inverters.tsv or modules.tsv) is edited so.
refuses() {
    cp "$sources/records.h" "$sources/data/inverters.tsv" "$sources/data/modules.tsv" "$work/"
    sed -i "$4" "$work/$3"
    if "$tool" "$work/records.h" "$work/inverters.tsv" "$work/modules.tsv" "$work/out.cpp" 2>"$work/error"; then
        echo "FAIL $1: accepted"
        failures=$((failures + 1))
    elif ! grep -qF -- "$2" "$work/error"; then
        echo "FAIL $1: expected \"$2\", got: $(cat "$work/error")"
        failures=$((failures + 1))
    elif [ -e "$work/out.cpp" ]; then
        echo "FAIL $1: left a partial output behind"
        failures=$((failures + 1))
    fi
}

refuses "character Windows-1252 lacks" "inverters.tsv:2: maker: character U+2103 has no Windows-1252 byte" \
    inverters.tsv '2s/^Delta/Delta℃/'
refuses "C1 control that has a byte" "inverters.tsv:3: model: control character in a text" \
    inverters.tsv "3s/SI 3300/SI $(printf '\302\201')3300/"
refuses "not UTF-8" "modules.tsv:2: maker: not UTF-8" modules.tsv "2s/^3S/3$(printf '\200')S/"
refuses "text one byte too long" "inverters.tsv:2: model: text of 36 characters does not fit 36 bytes" \
    inverters.tsv '2s/SI 2500/SI 2500 6789012345678901234567890123/'
refuses "real not a plain decimal" "inverters.tsv:2: maxDcPowerW: not a decimal number: '2.75e3'" \
    inverters.tsv '2s/\t2750\t/\t2.75e3\t/'
refuses "integer beyond 32 bits" "modules.tsv:2: maxSystemVoltageV: not a 32-bit integer: '2147483648'" \
    modules.tsv '2s/\t800\t/\t2147483648\t/'
refuses "a field missing" "inverters.tsv:2: expected 14 fields, found 13" inverters.tsv '2s/\t1$//'
refuses "header out of record order" "modules.tsv:1: header field 1 is 'model', expected 'maker'" \
    modules.tsv '1s/^maker\tmodel/model\tmaker/'
refuses "an entry too few" "inverters.tsv: 278 entries, the table holds 279" inverters.tsv '3d'
refuses "an entry too many" "modules.tsv: 956 entries, the table holds 955" modules.tsv '2p'
refuses "a member the tool cannot read" "records.h:" records.h 's/^    double auxFigure; /    double auxFigure, spare;/'
refuses "a record missing" "no complete struct ModuleRecord" records.h 's/^struct ModuleRecord {/struct Module {/'

[ "$failures" -eq 0 ] || exit 1
echo "every broken source refused"
