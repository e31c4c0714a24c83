#!/usr/bin/env bash
# Builds test suites in the instrumented clang build (tools/instrumented-build.sh: AddressSanitizer,
# UndefinedBehaviorSanitizer, the build the fuzz targets come from) and runs them with leak
# detection on; any report fails the run. Without arguments the suites that read outside input
# and run the engines (shared services, both processors, the modules in a host); name suites to
# run others (korvale_ui_tests for the editors' kit).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/instrumented-build.sh"
suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    suites=(korvale_shared_tests qn01_tests qn02_tests host_tests)
fi

configure_instrumented_build
cmake --build "$instrumented_build" --parallel "$instrumented_jobs" --target "${suites[@]}"
echo "--- sanitized suites built after $SECONDS s"

test_home="$(mktemp -d)"
trap 'rm -rf "$test_home"' EXIT
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
labels="^($(IFS='|'; echo "${suites[*]}"))\$"
# The display suites (editors in real windows under a private Xvfb) wait on pixels with time
# limits sized for a Release build; at -O1 with the sanitizers they run out of time. The
# editors they drive are checked by the Release run; the suites' other cases run here. One
# display run stays, as its instrumented modules see what the Release run cannot (a window's
# callback on freed memory): a host without a run loop loading the modules for each editor
# (DisplaySuite.ModulesLoadedForEachEditorWithoutARunLoop, a few cycles of each module and both).
HOME="$test_home" KORVALE_NO_RUN_LOOP_CYCLES=3 ctest --test-dir "$instrumented_build" -L "$labels" -E 'UnderXvfb$' \
    --output-on-failure --parallel "$instrumented_jobs" --timeout 900
