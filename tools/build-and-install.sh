#!/usr/bin/env bash
# Installs what is missing, builds both VST3 modules in Release and installs them into ~/.vst3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVALE_BUILD_DIR:-$root/build}"

# What the build needs, not what only the tests and the instrumented build use.
"$root/tools/install-dependencies.sh" --build
# ccache pays only where its cache holds something already; with an empty one (a fresh
# machine) it would cost each file time and find nothing (tools/README.md).
if ! ccache --print-stats 2>/dev/null | grep -Eq '^files_in_cache[[:space:]]+[1-9]'; then
    export CCACHE_DISABLE=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target korvale_modules

destination="$HOME/.vst3"
mkdir -p "$destination"
while IFS= read -r bundle; do
    name="$(basename "$bundle")"
    rm -rf "${destination:?}/$name"
    cp -R "$bundle" "$destination/"
    echo "Installed $destination/$name"
done < "$build/vst3-bundles.txt"
