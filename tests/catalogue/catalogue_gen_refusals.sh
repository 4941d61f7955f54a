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

refuses "character Windows-1252 lacks" "inverters.tsv:2: maker: el carácter U+2103 no existe en Windows-1252" \
    inverters.tsv '2s/^Delta/Delta℃/'
refuses "C1 control that has a byte" "inverters.tsv:3: model: no se admite el carácter de control U+0081" \
    inverters.tsv "3s/SI 3300/SI $(printf '\302\201')3300/"
refuses "not UTF-8" "modules.tsv:2: maker: no es UTF-8" modules.tsv "2s/^3S/3$(printf '\200')S/"
refuses "text one byte too long" "inverters.tsv:2: model: el texto de 36 caracteres no cabe en 35" \
    inverters.tsv '2s/SI 2500/SI 2500 6789012345678901234567890123/'
refuses "real not a plain decimal" "inverters.tsv:2: maxDcPowerW: no es un número decimal: '2.75e3'" \
    inverters.tsv '2s/\t2750\t/\t2.75e3\t/'
refuses "integer beyond 32 bits" "modules.tsv:2: maxSystemVoltageV: no es un entero de 32 bits: '2147483648'" \
    modules.tsv '2s/\t800\t/\t2147483648\t/'
refuses "a field missing" "inverters.tsv:2: se esperaban 14 campos, hay 13" inverters.tsv '2s/\t1$//'
refuses "header out of record order" \
    "modules.tsv:1: la cabecera no es la de la tabla: la columna 1 es 'model', se esperaba «maker»" \
    modules.tsv '1s/^maker\tmodel/model\tmaker/'
refuses "a list text twice" "modules.tsv:3: model: «3S Fassadenmodul» ya está en la línea 2" modules.tsv '2p'
refuses "an entry too few" "inverters.tsv: 278 entradas, la tabla tiene 279" inverters.tsv '3d'
refuses "an entry too many" "modules.tsv: 956 entradas, la tabla tiene 955" modules.tsv \
    '2{p;s/\tFassadenmodul\t/\tFassadenmodul 2\t/}'
refuses "a member the tool cannot read" "records.h:24: no es un miembro que catalogue_gen sepa leer" records.h 's/^    double auxFigure; /    double auxFigure, spare;/'
refuses "a member the tables are not read with" \
    "records.h: el miembro 5 de struct InverterRecord no es el de catalogue/fields.cpp" \
    records.h 's/^    double auxFigure; /    double auxFigures;/'
refuses "a record missing" "no hay un struct ModuleRecord completo" records.h 's/^struct ModuleRecord {/struct Module {/'

[ "$failures" -eq 0 ] || exit 1
echo "every broken source refused"
