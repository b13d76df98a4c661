#!/usr/bin/env bash
# The jobs of one month on an office's history against the same month alone.
#
#   bench/historia/medir_historia.sh <carpeta build> <sqlite|postgresql> <carpeta de trabajo> [prestadores] [meses] [registros] [--rehacer]
#
# Builds (once; --rehacer builds again) two databases with bench_cargue
# historia: the history (every provider, months 1 to <meses>) and the month
# alone (every provider, months <meses> - 1 and <meses>: the month's jobs
# also take what was received in it, the month before's remissions, as the
# export takes grouped descriptions by their day of load; with both months
# the export writes the same files as on the history); times
# bench_historia's jobs over that month on each, then the next month's four loads (bench_cargue mes)
# on each, and prints the table: job, seconds on the history, seconds on
# the month alone, their ratio. PostgreSQL databases are <HIST_BASES>_historia
# and <HIST_BASES>_mes (HIST_BASES: hist unless set) on the server of
# NORVANE_TEST_PG_*.
#
# Each run measures fresh copies of the built databases (SQLite: the files
# copied; PostgreSQL: databases made from them as templates, named with
# _medida), so that the month's loads of one run are not in the next one's
# databases; the built ones stay untouched. Every job counts the fastest of
# three runs: bench_historia runs each three times, and the four loads run
# on three fresh copies.
set -euo pipefail
build=$1 motor=$2 trabajo=$3
prestadores=${4:-300} meses=${5:-36} registros=${6:-5000}
rehacer=${7:-}
bases=${HIST_BASES:-hist}
mkdir -p "$trabajo"
if [ "$motor" = postgresql ]; then
    historia=postgresql:${bases}_historia mes=postgresql:${bases}_mes
else
    historia=sqlite:$trabajo/historia.db mes=sqlite:$trabajo/mes.db
fi
periodo=$(date -d "2022-01-01 +$((meses - 1)) months" +%Y-%m)

construir() { # destino carpeta primer-mes
    if [ -n "$rehacer" ] || [ ! -e "$2/general" ]; then
        "$build/bench/cargue/bench_cargue" historia "$1" "$2" "$prestadores" "$3" "$meses" "$registros" \
            >"$2.construccion.txt"
        tail -n 1 "$2.construccion.txt"
    fi
}
mkdir -p "$trabajo/envios_historia" "$trabajo/envios_mes"
construir "$historia" "$trabajo/envios_historia" 1
construir "$mes" "$trabajo/envios_mes" "$((meses > 1 ? meses - 1 : 1))"

psql_pg() {
    psql -X -q -v ON_ERROR_STOP=1 -h "${NORVANE_TEST_PG_HOST:-127.0.0.1}" -p "${NORVANE_TEST_PG_PORT:-5432}" \
        -U "${NORVANE_TEST_PG_USER:-postgres}" -d postgres "$@"
}
copia() { # destino: the name of its fresh copy
    echo "${1%.db}_medida${1#"${1%.db}"}"
}
borrar_copia() { # destino
    local c
    c=$(copia "$1")
    if [ "$motor" = postgresql ]; then
        psql_pg -c "DROP DATABASE IF EXISTS \"${c#postgresql:}\""
    else
        rm -f "${c#sqlite:}" "${c#sqlite:}-wal" "${c#sqlite:}-shm" "${c#sqlite:}-cargue"
    fi
}
copiar() { # destino
    local c
    c=$(copia "$1")
    borrar_copia "$1"
    if [ "$motor" = postgresql ]; then
        psql_pg -c "CREATE DATABASE \"${c#postgresql:}\" TEMPLATE \"${1#postgresql:}\""
    else
        cp "${1#sqlite:}" "${c#sqlite:}"
        if [ -e "${1#sqlite:}-wal" ]; then cp "${1#sqlite:}-wal" "${c#sqlite:}-wal"; fi
    fi
}
medir() { # destino carpeta salida
    local c i
    c=$(copia "$1")
    copiar "$1"
    "$build/bench/historia/bench_historia" "$c" "$periodo" >"$3"
    for i in 1 2 3; do
        [ "$i" = 1 ] || copiar "$1" >/dev/null
        "$build/bench/cargue/bench_cargue" mes "$c" "$2" | sed -n 's/^carga \([a-z]*\) \(.*\)$/carga \1\t\2/p'
    done | awk -F'\t' '!($1 in s) { orden[++n] = $1; s[$1] = $2 } $2 + 0 < s[$1] + 0 { s[$1] = $2 }
        END { for (i = 1; i <= n; ++i) print orden[i] "\t" s[orden[i]] }' >>"$3"
    borrar_copia "$1"
}
medir "$historia" "$trabajo/envios_historia" "$trabajo/historia.$motor.txt"
medir "$mes" "$trabajo/envios_mes" "$trabajo/mes.$motor.txt"

echo "$motor, $prestadores prestadores x $meses meses, el mes $periodo"
awk -F'\t' 'NR == FNR { h[$1] = $2; hp[$1] = $3; orden[++n] = $1; next } { m[$1] = $2; mp[$1] = $3 }
    END {
        printf "%-40s %10s %10s %7s %s\n", "trabajo", "historia", "mes", "razón", "páginas"
        for (i = 1; i <= n; ++i) {
            t = orden[i]
            r = (m[t] + 0 > 0) ? sprintf("%.2f", h[t] / m[t]) : "-"
            printf "%-40s %10s %10s %7s %s\n", t, h[t], m[t], r, (hp[t] == "" ? "" : hp[t] "/" mp[t])
        }
    }' "$trabajo/historia.$motor.txt" "$trabajo/mes.$motor.txt"
