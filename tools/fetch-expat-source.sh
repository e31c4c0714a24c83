#!/usr/bin/env bash
# Unpacks Debian's source package of expat into a fixed folder, for the instrumented build
# (tools/run-fuzzers.sh, tools/run-sanitized-tests.sh): built from source there, the parser
# that reads every outside document carries the fuzzers' coverage counters and the sanitizers'
# checks. Every other build links Debian's library as before.
#
# apt fetches it from the Debian archive this machine already installs from, through its own
# source lists in a temporary folder: the machine's apt configuration is left as it is. When
# the archive cannot provide it, this says so and the instrumented build keeps Debian's
# library. --where prints the folder and fetches nothing.
set -euo pipefail
folder="${KORVALE_EXPAT_SOURCE:-/usr/local/src/korvale-expat}"

if [ "${1:-}" = "--where" ]; then
    echo "$folder"
    exit 0
fi
if [ -f "$folder/expat/CMakeLists.txt" ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/unpacked"

# One deb-src line per index apt installs Debian's packages from (origin Debian: the release
# and its security updates), as apt-cache reports them: a priority line names the address,
# suite and component, and the release line under it the origin.
apt-cache policy | awk '
    /^ *[0-9]+ [a-z]+:\/\// { uri = $2; split($3, parts, "/"); suite = parts[1]; component = parts[2]; next }
    /^ *release / && uri != "" { if ($0 ~ /o=Debian,/) print "deb-src " uri " " suite " " component; uri = "" }
' | sort -u > "$work/sources.list"
if [ ! -s "$work/sources.list" ]; then
    echo "expat source: apt installs from no Debian archive here; the instrumented build links Debian's library"
    exit 0
fi

apt_options=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User=root)
if ! "${sudo_cmd[@]}" apt-get "${apt_options[@]}" update -qq; then
    echo "expat source: the source lists could not be read; the instrumented build links Debian's library"
    exit 0
fi

# The installed library's own version first, then the newest: a mirror may lack some.
installed="$(dpkg-query -W -f='${Version}' libexpat1-dev 2>/dev/null || true)"
versions="$(apt-cache "${apt_options[@]}" showsrc expat | sed -n 's/^Version: //p' | sort -rV)"
for version in $installed $versions; do
    if (cd "$work/unpacked" && "${sudo_cmd[@]}" apt-get "${apt_options[@]}" source -qq "expat=$version" > /dev/null 2>&1); then
        unpacked="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | head -n 1)"
        if [ -n "$unpacked" ] && [ -f "$unpacked/expat/CMakeLists.txt" ]; then
            "${sudo_cmd[@]}" mkdir -p "$(dirname "$folder")"
            "${sudo_cmd[@]}" rm -rf "$folder"
            "${sudo_cmd[@]}" mv "$unpacked" "$folder"
            echo "expat source: Debian's $version in $folder"
            exit 0
        fi
    fi
    "${sudo_cmd[@]}" rm -rf "$work/unpacked" && mkdir -p "$work/unpacked"
done
echo "expat source: the archive provides no expat source here; the instrumented build links Debian's library"
