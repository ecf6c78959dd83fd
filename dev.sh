#!/usr/bin/env bash
# Quick start.
#   ./dev.sh run    install what is missing, build the application, open the sample project in the IDE
#   ./dev.sh test   install what is missing, build everything, run every test
#   ./dev.sh fuzz [SECONDS [NAME...]]  build the seven fuzz targets with clang (ASan+UBSan)
#                   and run each (or those NAMEd: component, project, translate, script,
#                   wizard, analyser, record) for SECONDS (default 60); findings in
#                   build-fuzz/artifacts. Programs a script starts are recorded, never run;
#                   files stay in a sandbox folder made for each target's run.
#   ./dev.sh fuzz-check [SECONDS]  what CI does: the fuzz targets built with clang without the
#                   sanitizers (build-fuzz-check) and each run on its seeds for SECONDS (default 5)
# Environment: TOLVAN_BUILD_DIR (default build), TOLVAN_SANITIZE=1 for ASan/UBSan builds,
# TOLVAN_JOBS (default: every core) for the parallel build.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
          googletest libbenchmark-dev libssl-dev fonts-liberation2 poppler-utils time)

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
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAN_SANITIZE=$sanitize "${launcher[@]}" >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$dir" --parallel "${TOLVAN_JOBS:-$(nproc)}" "${targets[@]}"
}

fuzz_targets=(fuzz_component fuzz_project fuzz_translate fuzz_script fuzz_wizard fuzz_analyser fuzz_record)

# fuzz_build DIR SANITIZE [CMAKE ARGUMENTS...]: the fuzz targets, built with the system's clang.
fuzz_build() {
    local dir=$1 sanitize=$2
    shift 2
    packages+=(clang libclang-rt-dev)
    install_missing
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DTOLVAN_FUZZ=ON -DTOLVAN_SANITIZE="$sanitize" \
        -DTOLVAN_TESTS=OFF -DTOLVAN_BENCH=OFF "$@" >/dev/null
    cmake --build "$dir" --parallel "${TOLVAN_JOBS:-$(nproc)}" --target "${fuzz_targets[@]}"
}

# fuzz_run DIR SECONDS [NAME...]: each target (or those NAMEd) on its own corpus copy (new
# inputs stay out of the repository); a crash, leak or hang stops it and leaves the input
# in DIR/artifacts. The timeout per input is generous: the sanitizers are slow on a busy machine.
fuzz_run() {
    local dir=$1 seconds=$2
    shift 2
    mkdir -p "$dir/artifacts"
    # The font library's caches live as long as the process: not leaks of ours.
    export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    local failed=0 only=" $* "
    for t in "${fuzz_targets[@]}"; do
        local name=${t#fuzz_}
        [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
        mkdir -p "$dir/corpus/$name"
        echo "== $t for ${seconds}s"
        # The sample project seeds the file readers besides the committed corpus.
        local seeds=("fuzz/corpus/$name") extra=()
        case $name in
        component|project) seeds+=(examples/Sample) ;;
        translate) seeds=(fuzz/corpus/script) ;;
        # Pages fill Qt's font and text caches as they go: every input that adds
        # to them would cost a full leak scan. The script target checks the engine for leaks.
        wizard) seeds+=(examples/addin/WorkShop/Wizards); extra=(-detect_leaks=0) ;;
        esac
        "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 "${extra[@]}" \
            -artifact_prefix="$dir/artifacts/$name-" -print_final_stats=1 \
            "$dir/corpus/$name" "${seeds[@]}" || failed=1
    done
    return $failed
}

fuzz() {
    fuzz_build build-fuzz ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fuzz_run build-fuzz "${1:-60}" "${@:2}"
}

# A break of the clang build, or a target that fails on its seeds, fails CI. Without the
# sanitizers and the optimiser the build fits CI's time; the sanitized runs are `fuzz`'s.
fuzz_check() {
    fuzz_build build-fuzz-check OFF -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0
    fuzz_run build-fuzz-check "${1:-5}"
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
    cd "$dir" && ctest --output-on-failure --parallel "${TOLVAN_JOBS:-$(nproc)}"
    ;;
fuzz)
    fuzz "${@:2}"
    ;;
fuzz-check)
    fuzz_check "${@:2}"
    ;;
*)
    echo "usage: $0 run|test|fuzz [seconds [name...]]|fuzz-check [seconds]" >&2
    exit 2
    ;;
esac
