#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a
# bounded time (seconds, default 60) from a copy of its seed corpus. A crash stops the run and
# leaves the failing input in the printed folder: keep it under tools/fuzz/regressions/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVALE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: fuzz targets skipped"
    exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKORVALE_FUZZ=ON -DKORVALE_BUILD_TESTS=OFF -DKORVALE_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target qn01_state_fuzz qn01_preset_fuzz qn02_state_fuzz qn02_preset_fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

# target:corpus folder under tools/fuzz/corpus
for run in qn01_state_fuzz:state qn01_preset_fuzz:preset qn02_state_fuzz:qn02-state qn02_preset_fuzz:qn02-preset; do
    target="${run%%:*}"
    kind="${run#*:}"
    corpus="$work/corpus-$kind"
    artifacts="$work/artifacts-$kind/"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/tools/fuzz/corpus/$kind/"* "$corpus/"
    # libFuzzer reports every new path it finds: keep that in a log and show its end.
    log="$work/$target.log"
    if ! "$build/tools/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" > "$log" 2>&1; then
        tail -n 60 "$log"
        kept="$root/build-fuzz-failures/$kind"
        mkdir -p "$kept"
        cp "$artifacts"* "$kept/" 2>/dev/null || true
        echo "$target failed; inputs copied to $kept"
        exit 1
    fi
    echo "$target: $(grep -c . "$log") log lines, no failure"
    grep -E '^stat::number_of_executed_units' "$log" || true
done
