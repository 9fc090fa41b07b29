#!/usr/bin/env bash
# Builds and runs every test: unit tests of each area and the host-level test that loads the
# built VST3 and LV2 bundles, all under a virtual X server; then the processor, engine and
# services tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
#   LUNAPORT_SKIP_SANITIZERS=1   skip the sanitizer pass
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

export CCACHE_BASEDIR="$root"
jobs="${LUNAPORT_JOBS:-$(nproc)}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$jobs"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build --output-on-failure -j 2

if [ "${LUNAPORT_SKIP_SANITIZERS:-0}" != "1" ]; then
    sanitized_tests="processor_tests engine_tests services_tests"
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUNAPORT_SANITIZE=address,undefined
    existing=""
    for t in $sanitized_tests; do
        if ninja -C build-asan -t targets all 2>/dev/null | grep -q "^$t:"; then
            existing="$existing $t"
        fi
    done
    # shellcheck disable=SC2086
    cmake --build build-asan -j "$jobs" --target $existing
    regex="^($(echo $existing | tr ' ' '|'))\$"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        xvfb-run -a ctest --test-dir build-asan -R "$regex" --output-on-failure -j 2
fi
