#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages) and builds the
# program into build/. Sourced by run.sh and test.sh.
set -euo pipefail

NORVANE_PACKAGES="cmake ninja-build g++ pkg-config ccache qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql \
libqt6sql6-odbc unixodbc-dev odbc-postgresql libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev \
postgresql sqlite3 poppler-utils qt6-translations-l10n libpq-dev fonts-dejavu-core"

norvane_install_packages() {
    local missing=()
    for p in $NORVANE_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        echo "Instalando paquetes: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# Builds into build/: everything (tests and benchmarks too), or only the
# targets named ("NorvaneRIPS" for the program alone).
norvane_build() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build build "${targets[@]}" ${NORVANE_JOBS:+-j"$NORVANE_JOBS"} -- -k 0
}
