#!/usr/bin/env bash
# Sets up, builds and starts Norvane RIPS on the embedded database.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
norvane_install_packages
norvane_build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Sin pantalla: el programa corre en modo offscreen."
    export QT_QPA_PLATFORM=offscreen
fi
exec build/src/app/NorvaneRIPS "$@"
