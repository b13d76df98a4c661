#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite on SQLite and on a throwaway
# PostgreSQL server listening on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
norvane_install_packages
norvane_build

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
pgdir=$(mktemp -d /tmp/norvane-pg.XXXXXX)
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
stop_pg() {
    as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pgdir"
}
trap stop_pg EXIT

[ "$(id -u)" -eq 0 ] && chown postgres "$pgdir"
as_pg "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres -E UTF8 >/dev/null
# Another run on the same machine may take the port between the look and the
# start: try again on another one.
port=""
for intento in 1 2 3 4 5 6; do
    libre=""
    for p in $(shuf -i 55400-55999); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then libre=$p; break; fi
    done
    if as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $libre -k $pgdir -c fsync=off -c max_connections=200" start >/dev/null; then
        port=$libre
        break
    fi
done
if [ -z "$port" ]; then
    tail -n 20 "$pgdir/log" >&2 || true
    echo "No se pudo arrancar el PostgreSQL de prueba." >&2
    exit 1
fi

export NORVANE_TEST_PG_HOST=127.0.0.1 NORVANE_TEST_PG_PORT=$port NORVANE_TEST_PG_USER=postgres
export NORVANE_REQUIRE_PG=1 QT_QPA_PLATFORM=offscreen
cd build
ctest -j"${NORVANE_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"
