#!/usr/bin/env bash
# Builds the libFuzzer targets in the instrumented clang build (tools/instrumented-build.sh),
# checks that the build reports a known fault inside JUCE, then fuzzes each target from a copy
# of its kept corpus. SECONDS (default 120) is the whole fuzzing time of the run, not of one
# target: the targets run side by side, one per core, and share it. A failure stops the run
# and leaves the failing input in the printed folder: keep it under tools/fuzz/regressions/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/instrumented-build.sh"
budget="${1:-120}"

# target:corpus folder under tools/fuzz/corpus (and tools/fuzz/regressions)
runs=(qn01_state_fuzz:state qn01_preset_fuzz:preset qn02_state_fuzz:qn02-state qn02_preset_fuzz:qn02-preset)

configure_instrumented_build
cmake --build "$instrumented_build" --parallel "$instrumented_jobs" --target juce_xml_probe "${runs[@]%%:*}"
echo "--- fuzz targets built after $SECONDS s"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

# JUCE's own XML reader over-reads its text on this input, a preset the QN-02 fuzz target once
# found (which is why our readers never hand it outside documents). AddressSanitizer must say so from inside JUCE: if it does not, JUCE's
# library is built without the checks and the fuzzers below would miss such faults too.
probe_log="$work/juce_xml_probe.log"
if "$instrumented_build/tools/juce_xml_probe" "$root/tools/fuzz/regressions/qn02-preset/heap-overread-quoted-value.bin" > "$probe_log" 2>&1 \
    || ! grep -q 'AddressSanitizer: heap-buffer-overflow' "$probe_log" || ! grep -q 'in juce::XmlDocument::' "$probe_log"; then
    tail -n 40 "$probe_log"
    echo "juce_xml_probe: no AddressSanitizer report from inside JUCE's XmlDocument: JUCE is not instrumented"
    exit 1
fi
echo "juce_xml_probe: the over-read inside juce::XmlDocument is reported"

slots=$(( instrumented_jobs < ${#runs[@]} ? instrumented_jobs : ${#runs[@]} ))
rounds=$(( (${#runs[@]} + slots - 1) / slots ))
seconds=$(( budget / rounds ))
echo "fuzzing ${#runs[@]} targets, $slots at a time, $seconds s each"

fuzz()
{
    local target="${1%%:*}" kind="${1#*:}"
    local corpus="$work/corpus-$kind" artifacts="$work/artifacts-$kind/"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/tools/fuzz/corpus/$kind/"* "$corpus/"
    # New inputs go to the first folder only; the kept failures are read as seeds.
    "$instrumented_build/tools/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$root/tools/fuzz/regressions/$kind" \
        > "$work/$target.log" 2>&1
}

failed=()
for ((first = 0; first < ${#runs[@]}; first += slots)); do
    pids=()
    for run in "${runs[@]:first:slots}"; do
        fuzz "$run" &
        pids+=("$!:$run")
    done
    for entry in "${pids[@]}"; do
        run="${entry#*:}"
        target="${run%%:*}"
        log="$work/$target.log"
        if wait "${entry%%:*}"; then
            # libFuzzer reports every new path it finds: show where coverage started and ended.
            echo "$target: $(grep -m 1 -o 'INITED cov: [0-9]*' "$log"), ended $(grep -o 'cov: [0-9]*' "$log" | tail -n 1);" \
                "$(grep -E '^stat::number_of_executed_units' "$log" | sed 's/^stat:://')"
        else
            failed+=("$run")
        fi
    done
done

for run in "${failed[@]}"; do
    target="${run%%:*}"
    kind="${run#*:}"
    tail -n 60 "$work/$target.log"
    kept="$root/build-fuzz-failures/$kind"
    mkdir -p "$kept"
    cp "$work/artifacts-$kind/"* "$kept/" 2>/dev/null || true
    echo "$target failed; inputs copied to $kept"
done
[ ${#failed[@]} -eq 0 ]
