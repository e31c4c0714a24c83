#!/usr/bin/env bash
# Checks that the project's C++ sources are formatted as .clang-format says, with Debian's
# clang-format; exits non-zero and names every offending line when one is not.
#   tools/format.sh               check every tracked source
#   tools/format.sh --fix         format every tracked source in place
#   tools/format.sh [--fix] FILE  the same for the given files only
# Generated files (embedded binary data, the factory preset output) are never formatted:
# they are not tracked sources, and resources/ is excluded outright.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
formatter="${CLANG_FORMAT:-clang-format}"

fix=false
if [ "${1:-}" = "--fix" ]; then
    fix=true
    shift
fi

if ! command -v "$formatter" > /dev/null; then
    echo "tools/format.sh: $formatter not found (tools/install-dependencies.sh installs it)" >&2
    exit 2
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    cd "$root"
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:resources/**' ':!:**/JuceLibraryCode/**' \
                                             ':!:**/BinaryData*')
    else
        mapfile -t files < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) \
                                  -not -path '*/JuceLibraryCode/*' -not -name 'BinaryData*' | sort)
    fi
fi

if $fix; then
    "$formatter" -i --style=file "${files[@]}"
elif ! "$formatter" --dry-run --Werror --style=file "${files[@]}"; then
    echo "Formatting differs from .clang-format: run tools/format.sh --fix" >&2
    exit 1
fi
