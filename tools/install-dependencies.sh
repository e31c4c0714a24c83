#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing, and the
# source of expat that the instrumented build compiles (tools/fetch-expat-source.sh).
# --build: only what configuring and compiling the project needs (tools/build-and-install.sh);
# the display server, window manager and clang tools the tests, the formatting check and the
# instrumented build use, and expat's source, are left for the other commands.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libpng-dev libjpeg-dev zlib1g-dev libasound2-dev libxtst-dev
    libexpat1-dev
)
build_only=false
if [ "${1:-}" = "--build" ]; then
    build_only=true
else
    packages+=(
        xvfb xauth openbox clang clang-format
        llvm # llvm-symbolizer: names the functions in sanitizer and fuzzer reports
    )
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! $build_only; then
    "$root/tools/fetch-expat-source.sh"
fi
