#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything (modules, tests,
# benchmarks, tools) and runs every test with HOME in a fresh temporary folder, so no test
# touches a real user's files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVALE_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/tools/install-dependencies.sh"
# The formatting check first: it takes seconds and needs no build.
"$root/tools/format.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
echo "--- release build done after $SECONDS s"

test_home="$(mktemp -d)"
trap 'rm -rf "$test_home"' EXIT
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
HOME="$test_home" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
