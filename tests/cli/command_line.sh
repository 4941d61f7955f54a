#!/bin/sh
# The program's command line, without a display: --version, --help, an
# unknown option, importing table and PVsyst files (good, refused, with
# --campo in either decimal separator, with a warning, twice, a maker with
# accents in the messages that quote it), dropping a file's faulty rows,
# and --componentes, whose table imports back into another data folder
# unchanged; --comprobar on built-in and own entries,
# in words and as a table, and its bad options. Every case has a data
# folder of its own under WORK; the user's is never looked at.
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
# The file's 4 MPP trackers (NbMPPT) are kept, in the column of the trackers.
case $out in *"	usable	trackers	"*"${nl}Brantel	BR-40K-T4	"*"	4		") ;; *) fail "the file's trackers not kept" ;; esac

# The figures the installation check reads, given with --campo as the
# columns the own tables keep them in; the user's decimal comma too.
case="--campo, the installation check's figures"
export LC_ALL=es_ES.UTF-8
run extras --importar "$pvsyst/module_halfcut.PAN" --campo noctC=44,5 --campo maxSeriesFuseA=20 --campo bifacial=1
export LC_ALL=C.UTF-8
expect 0 "Norvela Solar NV-410M-HC" ""
run extras --componentes modulos
case $out in *"	usable	noctC	maxSeriesFuseA	bifacial${nl}Norvela Solar	NV-410M-HC	"*"	44.5	20	1") ;;
    *) fail "the figures given are not in the table" ;; esac
# Each line: the case's name|what stderr says|a --campo.
while IFS='|' read -r name says given; do
    case="--campo, $name"
    run badextra --importar "$pvsyst/module_halfcut.PAN" --campo "$given"
    expect 1 "" "$says"
done <<BAD
an impossible NOCT|«module_halfcut.PAN»: NOCT: debe estar entre 20 y 100 °C|noctC=10
a flag neither 1 nor 0|«module_halfcut.PAN»: --campo bifacial: debe ser 1 (sí) o 0 (no)|bifacial=sí
a fuse rating that is no number|«module_halfcut.PAN»: --campo maxSeriesFuseA: no es un número|maxSeriesFuseA=veinte
BAD
[ ! -e "$work/badextra/Tesvana de módulos/modulos.tsv" ] || fail "a refused entry was saved"

case="--campo, a bad value"
run badfield --importar "$pvsyst/inverter_string.OND" --campo startVoltageV=ciento
expect 1 "" "«inverter_string.OND»: --campo startVoltageV: "

case="--campo, no such field"
run nofield --importar "$pvsyst/inverter_string.OND" --campo arranque=150
expect 2 "" "«arranque» no es un campo"

case="a warning does not stop the import"
run warned --importar "$pvsyst/inverter_central.OND" --campo startVoltageV=400 --campo euroEfficiencyPct=70
expect 0 "Volteria VC 2750 Central" "«inverter_central.OND»: aviso: eficiencia europea: "

# A maker with accents, from a PVsyst file in Windows-1252 and from a table:
# every message that quotes it, the PVsyst reader's, the table reader's and
# the store's, says it as written.
case="a maker's accents in the messages"
run accents --importar "$pvsyst/module_w1252_long_maker.PAN"
expect 1 "" "fabricante (--campo maker=…), el archivo dice «Isofotón Energía Solar Fotovoltaica», que no cabe"
run accents --importar "$pvsyst/module_w1252_long_maker.PAN" --campo maker=Isofotón
expect 0 "Isofotón IS-405 «Pro»" ""
run accents --importar "$pvsyst/module_w1252_long_maker.PAN" --campo maker=ISOFOTON
expect 1 "" "«ISOFOTON IS-405 «Pro»» ya está entre los componentes propios como «Isofotón IS-405 «Pro»»."
run accents --componentes modulos
entry=$(printf '%s\n' "$out" | sed -n 2p)
{
    printf '%s\n' "$out" | head -n 1
    printf '%s\n' "$entry" | sed 's/	IS-405 «Pro»	/	T-1	/'
    printf '%s\n' "$entry" | sed 's/^Isofotón	IS-405 «Pro»	/ISOFOTON	t-1	/'
    printf '%s\n' "$entry" | sed 's/	IS-405 «Pro»	/	I-150\/12	/'
} >"$work/accents.tsv"
run accents-table --importar "$work/accents.tsv"
expect 1 "Isofotón T-1" \
    "«accents.tsv»: línea 3, modelo: «Isofotón T-1» ya está en la línea 2 (las mayúsculas y los acentos no cuentan)"
case $err in *"«accents.tsv», línea 4: «Isofotón I-150/12» ya está en el catálogo del programa como «Isofotón I-150/12»."*) ;;
    *) fail "the catalogue's own entry is not named with its accent" ;; esac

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

# --- --comprobar ---------------------------------------------------------
tab='	'
# rows ROW...: a check's table, its header and one line per argument, whose
# fields are separated by "|".
rows() {
    printf 'id\tvalor\tlimite\tveredicto'
    for row in "$@"; do printf '\n%s' "$row" | tr '|' '\t'; done
}
# row_of ID: the table row of one check in $out, fields separated by "|".
row_of() { printf '%s\n' "$out" | grep "^$1$tab" | tr '\t' '|'; }
# expect_rows ROW...: those rows are in $out, each whole.
expect_rows() {
    for row in "$@"; do
        [ "$(row_of "${row%%|*}")" = "$row" ] || fail "row ${row%%|*} is $(row_of "${row%%|*}"), expected $row"
    done
}

# The main window's default pair, one string of 8 on each of its two inputs
# at -10 to 40 °C ambient (NOCT 45 °C assumed, cell 40 + 25 × 1.25 = 71.25
# °C). Module: Voc 46.1 V, Vmp 37.78 V, Isc 9.36 A, Imp 8.74 A, βV -0.32
# %/°C, 330 W. Per module: Voc at -10 °C 46.1 × (1 + 0.0032 × 35) = 51.2632;
# Vmp at 71.25 °C 37.78 - 0.0032 × 46.1 × 46.25 = 30.9572, at -10 °C
# 37.78 + 0.0032 × 46.1 × 35 = 42.9432. The sizing lets 2 strings in (12 A
# over 2 inputs), but each input takes 6 A, less than one string's 8.74 A;
# the short-circuit rating per tracker is nobody's figure until given.
case="--comprobar, the default pair"
pair="--inversor=PowerOne/Quirvel TRV-3300-OUTD-ES"
module="--modulo=Quirvel KTV-330-6MA"
run check "$pair" "$module" --comprobar --serie 8 --ramales 1 --tamb-min -10 --tamb-max 40 --formato tsv
expect 0 "$(rows 'voc_max|410.1056|600|correcto' 'voc_modulo|410.1056|1000|correcto' \
    'vmp_min|247.6576|90|correcto' 'vmp_arranque|247.6576|200|correcto' 'vmp_max|343.5456|580|correcto' \
    'isc_seguidor|||sin_dato' 'imp_seguidor|8.74|6|aviso' 'fusibles|||sin_dato' \
    'cc_ca|1.4667|0.8-1.5|correcto' 'potencia_cc|5280|4000|aviso' 'seguidores|2|2|correcto')" ""
[ ! -e "$work/check" ] || fail "the check wrote a data folder"
# The short-circuit rating typed: 1 × 1.25 × 9.36 = 11.7 A against it.
for given in "12 correcto 0" "11.7 correcto 0" "11 incorrecto 1"; do
    set -- $given
    case="--comprobar, the default pair with --isc-seguidor $1"
    run check "$pair" "$module" --comprobar --serie 8 --ramales 1 --tamb-min -10 --tamb-max 40 --formato tsv \
        --isc-seguidor "$1"
    expect "$3" "$out" ""
    expect_rows "isc_seguidor|11.7|$1|$2"
done

# In words, in the user's decimal comma; a full stop is read as well.
case="--comprobar, the default pair in words"
export LC_ALL=es_ES.UTF-8
run check --comprobar "$pair" "$module" --serie 8 --ramales 1 --seguidores 2 --tamb-min=-10,0 --tamb-max 40 \
    --ki 1.5
export LC_ALL=C.UTF-8
expect 0 "$out" ""
for text in "Comprobación de la instalación${nl}Inversor: PowerOne/Quirvel TRV-3300-OUTD-ES${nl}Módulo: Quirvel KTV-330-6MA${nl}" \
    "${nl}KI: 1,5${nl}" "${nl}Tensión en vacío de la serie en frío, ante el inversor: 410,11 V; límite máx. 600 V; correcto." \
    "${nl}Corriente de funcionamiento por seguidor: 8,74 A; límite máx. 6 A (estimación); aviso." \
    "${nl}Corriente de cortocircuito por seguidor: -; sin dato." "${nl}Cálculo del programa a las mismas temperaturas:"; do
    case $out in *"$text"*) ;; *) fail "the text lacks: $text" ;; esac
done
# One line with a verdict a check: as many as the table has rows.
words=$out
run check --comprobar "$pair" "$module" --serie 8 --ramales 1 --seguidores 2 --tamb-min -10 --tamb-max 40 --ki 1.5 \
    --formato tsv
checks=$(($(printf '%s\n' "$out" | wc -l) - 1))
[ "$checks" -gt 0 ] || fail "a table without checks"
[ "$(printf '%s\n' "$words" | grep -c '; \(correcto\|aviso\|incorrecto\|sin dato\)\. ')" = "$checks" ] ||
    fail "not one line with a verdict for each of the $checks checks"

# The sizing's 36 strings on 88 A over 4 inputs: 9 strings of 19 on each of
# the 4 trackers. Per tracker 9 × 8.74 = 78.66 A against 88 / 4 = 22 A;
# 19 × 51.2632 = 974.0008 V in the cold, under both 1100 and 1000 V; 20
# modules give 1025.264 V, above the module's 1000 V. 5 trackers are more
# than the inverter's 4.
huawei="--inversor=Huawei SUN2000-33KTL"
case="--comprobar, Huawei SUN2000-33KTL"
run check --comprobar "$huawei" "$module" --serie 19 --ramales 9 --tamb-min -10 --tamb-max 40 --formato tsv
expect 0 "$out" ""
expect_rows 'voc_max|974.0008|1100|correcto' 'voc_modulo|974.0008|1000|correcto' 'isc_seguidor|||sin_dato' \
    'imp_seguidor|78.66|22|aviso' 'cc_ca|6.84|0.8-1.5|aviso' 'potencia_cc|225720|34000|aviso' \
    'seguidores|4|4|correcto'
case="--comprobar, one module too many: incorrecto"
run check --comprobar "$huawei" "$module" --serie 20 --ramales 9 --tamb-min -10 --tamb-max 40 --formato tsv
expect 1 "$out" ""
expect_rows 'voc_max|1025.264|1100|correcto' 'voc_modulo|1025.264|1000|incorrecto'
case="--comprobar, more trackers than the inverter has: incorrecto"
run check --comprobar "$huawei" "$module" --serie 19 --ramales 2 --seguidores 5 --tamb-min -10 --tamb-max 40 \
    --formato tsv
expect 1 "$out" ""
expect_rows 'seguidores|5|4|incorrecto' 'imp_seguidor|17.48|22|correcto'
case="--comprobar, the inverter's trackers given"
run check --comprobar "$huawei" "$module" --serie 19 --ramales 2 --seguidores-inversor 2 --tamb-min -10 \
    --tamb-max 40 --formato tsv
expect 0 "$out" ""
expect_rows 'seguidores|2|2|correcto' 'imp_seguidor|17.48|44|correcto'

# Own entries keep figures the built-in ones lack: a two-tracker inverter
# with 4 inputs (30 A and 40 A of short circuit per tracker) and a bifacial
# module (NOCT 43 °C, 30 A fuse). Two strings of 16 on each tracker at -10
# to 35 °C: cell 35 + 23 × 1.25 = 63.75 °C. Voc 52.4 × (1 + 0.0025 × 35) ×
# 16 = 911.76 V; Vmp (44.2 - 0.0025 × 52.4 × 38.75) × 16 = 625.98 V and
# (44.2 + 0.0025 × 52.4 × 35) × 16 = 780.56 V; Isc 2 × 1.25 × 13.9 =
# 34.75 A; Imp 2 × 13.12 = 26.24 A; reverse current 1.25 × 13.9 = 17.375
# A; 16 × 2 × 2 × 580 = 37120 W, 1.4848 times 25000 W, under 37500 W.
folder="$work/own/Tesvana de módulos"
mkdir -p "$folder"
{
    head -n 1 "$own/inversores.tsv" | tr -d '\n'
    printf '\ttrackers\tmaxCurrentPerTrackerA\tmaxShortCircuitPerTrackerA\n'
    printf 'Brantel\tBR-25K-T2\t37500\t25000\t0\t98.1\t200\t850\t250\t1000\t52\t4\t1\t1\t2\t30\t40\n'
} >"$folder/inversores.tsv"
{
    printf 'maker\tmodel\tnominalPowerW\ttolerancePlusPct\ttoleranceMinusPct\tmppVoltageV\tmppCurrentA\t'
    printf 'openCircuitVoltageV\tshortCircuitCurrentA\tvoltageTempCoeffPct\tcurrentTempCoeffPct\tpowerTempCoeffPct\t'
    printf 'maxSystemVoltageV\tcountry\tcellMaker\tefficiencyPct\ttechnology\tcellCount\tcellShape\tlengthMm\twidthMm\t'
    printf 'thicknessMm\tframe\tconnector\tweightKg\tusable\tnoctC\tmaxSeriesFuseA\tbifacial\n'
    printf 'Norvela Solar\tNV-580B\t580\t3\t0\t44.2\t13.12\t52.4\t13.9\t-0.25\t0.045\t-0.29\t1500\tChina\tNorvela\t'
    printf '22.4\tmonocristalino\t144\tcuadrada\t2278\t1134\t30\tAluminio\tMC4\t32\t1\t43\t30\t1\n'
} >"$folder/modulos.tsv"
cp "$folder/inversores.tsv" "$work/own-inversores.tsv"
owned="--inversor=Brantel BR-25K-T2 (propio)"
bifacial="--modulo=Norvela Solar NV-580B"
case="--comprobar, own entries with their figures"
run own --comprobar "$owned" "$bifacial" --serie 16 --ramales 2 --tamb-min -10 --tamb-max 35 --formato tsv
expect 0 "$(rows 'voc_max|911.76|1000|correcto' 'voc_modulo|911.76|1500|correcto' \
    'vmp_min|625.98|200|correcto' 'vmp_arranque|625.98|250|correcto' 'vmp_max|780.56|850|correcto' \
    'isc_seguidor|34.75|40|correcto' 'imp_seguidor|26.24|30|correcto' 'fusibles|17.375|30|correcto' \
    'cc_ca|1.4848|0.8-1.5|correcto' 'potencia_cc|37120|37500|correcto' 'seguidores|2|2|correcto')" ""
cmp -s "$folder/inversores.tsv" "$work/own-inversores.tsv" || fail "the check changed the own table"
# An option stands before the kept figure: 34.75 A on a 30 A rating; a
# NOCT of 45 °C makes the cell 66.25 °C, Vmp (44.2 - 0.131 × 41.25) × 16
# = 620.74 V.
case="--comprobar, own entries, options before kept figures"
run own --comprobar "$owned" "$bifacial" --serie 16 --ramales 2 --tamb-min -10 --tamb-max 35 --formato tsv \
    --isc-seguidor 30 --noct 45 --imax-seguidor 26
expect 1 "$out" ""
expect_rows 'isc_seguidor|34.75|30|incorrecto' 'imp_seguidor|26.24|26|aviso' 'vmp_min|620.74|200|correcto'
# --componentes writes the kept figures, and a table imported elsewhere
# keeps them: the same check there.
case="--comprobar, own entries exported and imported again"
run own --comprobar "$owned" "$bifacial" --serie 16 --ramales 2 --tamb-min -10 --tamb-max 35 --formato tsv
first=$out
for kind in inversores modulos; do
    run own --componentes $kind
    expect 0 "$out" ""
    printf '%s\n' "$out" >"$work/own-$kind.tsv"
done
case $(cat "$work/own-inversores.tsv") in *"	2	30	40") ;; *) fail "the inverter's figures not exported" ;; esac
run own-again --importar "$work/own-inversores.tsv" "$work/own-modulos.tsv"
expect 0 "Brantel BR-25K-T2${nl}Norvela Solar NV-580B" ""
run own-again --comprobar "$owned" "$bifacial" --serie 16 --ramales 2 --tamb-min -10 --tamb-max 35 --formato tsv
expect 0 "$first" ""
case="--comprobar, own entries in words"
run own --comprobar "$owned" "$bifacial" --serie 16 --ramales 2 --tamb-min -10 --tamb-max 35
expect 0 "$out" ""
for text in "${nl}Inversor: Brantel BR-25K-T2${nl}" "bifacial"; do
    case $out in *"$text"*) ;; *) fail "the text lacks: $text" ;; esac
done

# A figure that does not read: its checks have no verdict, the fault is
# said, and the exit code is that of a bad option.
case="--comprobar, Ns of zero"
run check --comprobar "$pair" "$module" --serie 0 --ramales 1 --tamb-min -10 --tamb-max 40 --formato tsv
expect 2 "$out" "tesvana: Módulos en serie (Ns): "
expect_rows 'voc_max|||' 'vmp_max|||' 'cc_ca|||' 'imp_seguidor|8.74|6|aviso'
case="--comprobar, a temperature out of range, in words"
run check --comprobar "$pair" "$module" --serie 8 --ramales 1 --tamb-min -60 --tamb-max 40
expect 2 "$out" ""
case $out in *"${nl}Error: Temperatura ambiente mínima: "*) ;; *) fail "the text does not name the fault" ;; esac
case $out in *"ante el inversor: -; sin veredicto."*) ;; *) fail "a check of the faulty field has a verdict" ;; esac

# Bad options: the exit code 2, what is wrong on the standard error, and
# nothing on the standard output. Each line: the case's name|what stderr
# says|the arguments after the program, separated by ";".
site="--serie;8;--ramales;1;--tamb-min;-10;--tamb-max;40"
while IFS='|' read -r name says arguments; do
    case="--comprobar, $name"
    old_ifs=$IFS
    IFS=';'
    # shellcheck disable=SC2086
    set -- $arguments
    IFS=$old_ifs
    run check "$@"
    expect 2 "" "$says"
done <<BAD
no --serie nor --tamb-max|necesita las opciones --serie o --tamb-max|--comprobar;$pair;$module;--ramales;1;--tamb-min;-10
no inverter|necesita la opción --inversor|--comprobar;$module;$site
an empty module|necesita la opción --modulo|--comprobar;$pair;--modulo=;$site
an unknown inverter, with the close ones|¿Quiso decir «Huawei SUN2000-33KTL»|--comprobar;--inversor=Huawei SUN2000-33KT;$module;$site
a misspelt module|«Quirvel KTV-330-6MA»|--comprobar;$pair;--modulo=Quirvel KTV-330-6M4;$site
an unknown module|ningún módulo de las listas se llama «Nadie X-1»|--comprobar;$pair;--modulo=Nadie X-1;$site
an unknown format|--formato va seguido de «texto» o «tsv»|--comprobar;$pair;$module;$site;--formato;csv
--serie twice|--serie se da más de una vez|--comprobar;$pair;$module;$site;--serie;9
a value to a flag|--bifacial no lleva valor|--comprobar;$pair;$module;$site;--bifacial=no
a value missing at the end|a --tamb-max le falta su valor|--comprobar;$pair;$module;--serie;8;--ramales;1;--tamb-min;-10;--tamb-max
--serie without --comprobar|--serie solo va con --comprobar|--serie;8
with --importar|--comprobar y --importar no van juntas|--comprobar;--importar;$own/inversores.tsv;$pair;$module;$site
a stray argument|argumento inesperado «9»|--comprobar;$pair;$module;$site;9
BAD

case="--comprobar, letters in another case"
run check --comprobar "--inversor=huawei sun2000-33ktl" "--modulo=QUIRVEL KTV-330-6MA" --serie 19 --ramales 2 \
    --tamb-min -10 --tamb-max 40 --formato tsv
expect 0 "$out" ""

case="--help, --comprobar"
run help --help
for text in "--comprobar" "--inversor TEXTO" "--modulo TEXTO" "--serie N" "--ramales N" "--seguidores N" \
    "--tamb-min T" "--tamb-max T" "--noct T" "--ki K" "--seguidores-inversor N" "--imax-seguidor A" \
    "--isc-seguidor A" "--fusible A" "--bifacial" "--formato texto|tsv" "(si no se da, 1.25)"; do
    case $out in *"$text"*) ;; *) fail "the help lacks: $text" ;; esac
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command line: every case passed"
