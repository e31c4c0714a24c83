#!/usr/bin/env bash
# Installs what is missing, builds both VST3 modules in Release and installs them into ~/.vst3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVALE_BUILD_DIR:-$root/build}"

"$root/tools/install-dependencies.sh"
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
