#!/usr/bin/env bash
# Builds test suites with AddressSanitizer and UndefinedBehaviorSanitizer in their own build
# folder and runs them with leak detection on; any report fails the run. Without arguments the
# suites that read outside input and run the engines (shared services, both processors, the
# modules in a host); name suites to run others (korvale_ui_tests for the editors' kit).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVALE_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${KORVALE_JOBS:-$(nproc)}"
suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    suites=(korvale_shared_tests qn01_tests qn02_tests host_tests)
fi

# -O1 builds in less than half the time of the release build's -O3 and still finds what the
# sanitizers look for; RelWithDebInfo is a configuration JUCE adds no -O3 to.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DKORVALE_SANITIZE_ADDRESS=ON -DKORVALE_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$jobs" --target "${suites[@]}"

test_home="$(mktemp -d)"
trap 'rm -rf "$test_home"' EXIT
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
labels="^($(IFS='|'; echo "${suites[*]}"))\$"
# The display suites (editors in real windows under a private Xvfb) wait on pixels with time
# limits sized for a Release build; at -O1 with the sanitizers they run out of time. The
# editors they drive are checked by the Release run; the suites' other cases run here.
HOME="$test_home" ctest --test-dir "$build" -L "$labels" -E 'UnderXvfb$' --output-on-failure --parallel "$jobs" \
    --timeout 900
