#!/usr/bin/env bash
# Quick start.
#   ./dev.sh run    install what is missing, build the application, open the sample project in the IDE
#   ./dev.sh test   install what is missing, build everything, run every test
# Environment: TOLVAN_BUILD_DIR (default build), TOLVAN_SANITIZE=1 for ASan/UBSan builds.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
          googletest libbenchmark-dev fonts-liberation2 poppler-utils)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build [TARGET...]: configures once, then builds the targets given (everything without).
build() {
    local dir=${TOLVAN_BUILD_DIR:-build}
    local sanitize=OFF
    [ "${TOLVAN_SANITIZE:-0}" = "1" ] && sanitize=ON
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAN_SANITIZE=$sanitize >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

cmd=${1:-}
case "$cmd" in
run)
    install_missing
    build tolvan # the application and what it needs; no tests or benchmarks
    dir=${TOLVAN_BUILD_DIR:-build}
    args=(examples/Sample/Sample.vbp)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        shot="$PWD/$dir/tolvan-screenshot.png"
        export QT_QPA_PLATFORM=offscreen
        args+=(--screenshot "$shot" --show frmMain.cmdAction_Click)
    fi
    exec "$dir/app/tolvan" "${args[@]}"
    ;;
test)
    install_missing
    build
    dir=${TOLVAN_BUILD_DIR:-build}
    export QT_QPA_PLATFORM=offscreen
    cd "$dir" && ctest --output-on-failure --parallel "$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
