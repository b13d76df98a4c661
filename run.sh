#!/usr/bin/env bash
# Sets up, builds and starts Norvane RIPS on the embedded database. Only the
# program is built; ./test.sh builds the tests.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No se encontró una pantalla: el programa necesita un escritorio gráfico (DISPLAY o WAYLAND_DISPLAY)." >&2
    echo "Ábralo desde una sesión gráfica, o con QT_QPA_PLATFORM=offscreen para correrlo sin ventanas visibles." >&2
    exit 1
fi
norvane_install_packages
norvane_build NorvaneRIPS
exec build/src/app/NorvaneRIPS "$@"
