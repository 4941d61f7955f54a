#!/bin/sh
# The program's command line, without a display: --version, --help, an
# unknown option, importing table and PVsyst files (good, refused, with
# --campo in either decimal separator, with a warning, twice), dropping a
# file's faulty rows, and --componentes, whose table imports back into
# another data folder unchanged. Every case has a data folder of
# its own under WORK; the user's is never looked at.
# Usage: command_line.sh PROGRAM VERSION OWN_FIXTURES PVSYST_FIXTURES WORK
set -eu
program=$1 version=$2 own=$3 pvsyst=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config"
unset DISPLAY WAYLAND_DISPLAY
failures=0

# run DATA ARGS...: the program with XDG_DATA_HOME=$work/DATA; sets rc, out, err.
run() {
    data=$1
    shift
    rc=0
    XDG_DATA_HOME="$work/$data" "$program" "$@" >"$work/out" 2>"$work/err" || rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
fail() {
    echo "FAIL ($case): $*" >&2
    echo "  stdout: $out" >&2
    echo "  stderr: $err" >&2
    failures=$((failures + 1))
}
# expect RC STDOUT STDERR_PATTERN: the exit code, the whole standard output,
# and a text the standard error holds ("" : it must be empty).
expect() {
    [ "$rc" = "$1" ] || fail "exit code $rc, expected $1"
    [ "$out" = "$2" ] || fail "standard output differs; expected: $2"
    if [ -z "$3" ]; then
        [ -z "$err" ] || fail "standard error not empty"
    else
        case $err in *"$3"*) ;; *) fail "standard error lacks: $3" ;; esac
    fi
}
nl='
'

case="--version"
run version --version
expect 0 "tesvana $version" ""

case="--help"
run help --help
expect 0 "$out" ""
for text in "--importar ARCHIVO" "--campo NOMBRE=VALOR" "--componentes inversores|modulos" "--version" \
    "Ctrl+Mayús+C" "$work/help/Tesvana de módulos"; do
    case $out in *"$text"*) ;; *) fail "the help lacks: $text" ;; esac
done

case="unknown option"
run unknown --importar "$own/inversores.tsv" --nada
expect 2 "" "opción desconocida «--nada»"
[ ! -e "$work/unknown" ] || fail "an unknown option still imported"

case="good import"
run good --importar "$own/inversores.tsv" "$pvsyst/module_halfcut.PAN"
expect 0 "Talesun TS-5000${nl}Ondulería Sur OS 3K «mono»${nl}Norvela Solar NV-410M-HC" ""
[ -f "$work/good/Tesvana de módulos/inversores.tsv" ] || fail "no inversores.tsv in the data folder"
[ -f "$work/good/Tesvana de módulos/modulos.tsv" ] || fail "no modulos.tsv in the data folder"

case="the same again"
run good --importar "$pvsyst/module_halfcut.PAN"
expect 1 "" "«module_halfcut.PAN»: «Norvela Solar NV-410M-HC» ya está entre los componentes propios"

case="refusals"
mkdir -p "$work/carpeta.PAN"
run refused --importar "$pvsyst/inverter_string.OND" "$work/carpeta.PAN" --campo maker=Brantel "$pvsyst/binary.PAN" \
    "$own/inversores.tsv"
expect 1 "Talesun TS-5000${nl}Ondulería Sur OS 3K «mono»" \
    "«inverter_string.OND»: faltan datos que el archivo no trae o no caben: tensión de arranque (--campo startVoltageV=…);"
for text in "«carpeta.PAN»: es una carpeta" "«binary.PAN»: "; do
    case $err in *"$text"*) ;; *) fail "standard error lacks: $text" ;; esac
done

case="--campo"
run fields --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=150
expect 0 "Brantel BR-40K-T4" ""
run fields --componentes inversores
case $out in *"${nl}Brantel	BR-40K-T4	"*"	150	"*) ;; *) fail "startVoltageV 150 not written" ;; esac

case="--campo, a bad value"
run badfield --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=ciento
expect 1 "" "«inverter_string.OND»: --campo startVoltageV: "

case="--campo, no such field"
run nofield --importar "$pvsyst/inverter_string.OND" --campo arranque=150
expect 2 "" "«arranque» no es un campo"

case="a warning does not stop the import"
run warned --importar "$pvsyst/inverter_central.OND" --campo startVoltageV=400 --campo euroEfficiencyPct=70
expect 0 "Volteria VC 2750 Central" "«inverter_central.OND»: aviso: eficiencia europea: "

case="--componentes round trip"
run good --componentes inversores
expect 0 "$out" ""
printf '%s\n' "$out" >"$work/exported.tsv"
first=$out
run again --importar "$work/exported.tsv"
expect 0 "Talesun TS-5000${nl}Ondulería Sur OS 3K «mono»" ""
run again --componentes inversores
expect 0 "$first" ""
run again --componentes modulos
expect 0 "$(head -n 1 "$work/good/Tesvana de módulos/modulos.tsv")" ""

case="--campo, the user's decimal comma"
export LC_ALL=es_ES.UTF-8
run comma --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=150,5
export LC_ALL=C.UTF-8
expect 0 "Brantel BR-40K-T4" ""
run comma --componentes inversores
case $out in *"${nl}Brantel	BR-40K-T4	"*"	150.5	"*) ;; *) fail "startVoltageV 150.5 not written" ;; esac

case="a table imported again: every row counted"
run recount --importar "$own/inversores.tsv"
run recount --importar "$own/inversores.tsv"
expect 1 "" "2 componentes ya estaban entre los propios"

case="--descartar-filas-dañadas"
folder="$work/faulty/Tesvana de módulos"
mkdir -p "$folder"
{ head -n 2 "$own/inversores.tsv"; printf 'roto\tsin campos\n'; tail -n +3 "$own/inversores.tsv"; } >"$folder/inversores.tsv"
cp "$folder/inversores.tsv" "$work/faulty.tsv"
run faulty --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=150
expect 1 "" "línea 3"
cmp -s "$folder/inversores.tsv" "$work/faulty.tsv" || fail "a refused import changed the file"
run faulty --descartar-filas-dañadas
expect 0 "$out" ""
grep -q '^roto' "$folder/inversores.tsv" && fail "the faulty row is still there"
kept=$(ls "$folder" | grep -c 'inversores.tsv.dañado-') || true
[ "$kept" = 1 ] || fail "$kept kept copies of the faulty file, expected 1"
cmp -s "$folder"/inversores.tsv.dañado-* "$work/faulty.tsv" || fail "the kept copy is not the file as it was"
run faulty --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=150
expect 0 "Brantel BR-40K-T4" ""

case="a file without --importar"
run stray --componentes inversores "$own/inversores.tsv"
expect 2 "" "argumento inesperado «$own/inversores.tsv»"

case="--componentes, no kind"
run kinds --componentes paneles
expect 2 "" "--componentes va seguido de «inversores» o «modulos»"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command line: every case passed"
