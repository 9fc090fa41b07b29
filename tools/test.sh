#!/usr/bin/env bash
# Builds and runs every test: unit tests of each area and the host-level test that loads the
# built VST3 and LV2 bundles and the replays of the fuzz corpora, all under a virtual X server;
# then the processor, engine, services, controls and editor tests (with their tests on a desktop
# of their own) and the fuzz replays again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the processor, engine and services tests under ThreadSanitizer.
#   LUNAPORT_SKIP_SANITIZERS=1   skip the sanitizer passes
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

export CCACHE_BASEDIR="$root"
jobs="${LUNAPORT_JOBS:-$(nproc)}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$jobs"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build --output-on-failure -j 2

# Builds the named test programs (those that exist) with the given sanitizers and runs them,
# together with the further ctest entries that run a program's tests on a desktop of their own
# (<program>_display, <program>_dialogs_display).
sanitized_run() {
    local dir="$1" sanitizers="$2"
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUNAPORT_SANITIZE="$sanitizers"
    local existing=""
    for t in "$@"; do
        if ninja -C "$dir" -t targets all 2>/dev/null | grep -q "^$t:"; then
            existing="$existing $t"
        fi
    done
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$jobs" --target $existing
    local regex
    regex="^($(echo $existing | tr ' ' '|'))(_[a-z_]*display)?\$"
    xvfb-run -a ctest --test-dir "$dir" -R "$regex" --output-on-failure -j 2
}

if [ "${LUNAPORT_SKIP_SANITIZERS:-0}" != "1" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        sanitized_run build-asan address,undefined processor_tests engine_tests services_tests controls_tests editor_tests \
            fuzz_host_state fuzz_preset_file fuzz_settings_file fuzz_newsfeed_store fuzz_news_response \
            fuzz_news_reader fuzz_xml_round_trip
    # (ThreadSanitizer's options and suppressions come with the tests: tests/CMakeLists.txt.)
    sanitized_run build-tsan thread processor_tests engine_tests services_tests
fi
