# The one clang build that the fuzz targets (tools/run-fuzzers.sh) and the sanitized suites
# (tools/run-sanitized-tests.sh) share, sourced by both: everything in it, JUCE's library and
# expat included, carries AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzers'
# coverage counters, so each of JUCE's modules and each of our files is compiled once for both.
#
# -O1 builds in less than half the time of the release build's -O3 and still finds what the
# sanitizers look for; RelWithDebInfo is a configuration JUCE adds no -O3 to.
#
# Sets instrumented_build (the folder) and instrumented_jobs; configure_instrumented_build
# runs CMake there.

instrumented_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
instrumented_build="${KORVALE_ASAN_BUILD_DIR:-$instrumented_root/build-asan}"
instrumented_jobs="${KORVALE_JOBS:-$(nproc)}"

configure_instrumented_build()
{
    if ! command -v clang++ > /dev/null 2>&1; then
        echo "clang++ not found (tools/install-dependencies.sh installs it)"
        return 1
    fi
    # A folder an earlier gcc build left behind starts afresh (CMake cannot switch compilers
    # in place).
    if [ -f "$instrumented_build/CMakeCache.txt" ] \
        && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?clang++$' "$instrumented_build/CMakeCache.txt"; then
        rm "$instrumented_build/CMakeCache.txt"
    fi
    local expat_source
    expat_source="$("$instrumented_root/tools/fetch-expat-source.sh" --where)"
    if [ ! -f "$expat_source/expat/CMakeLists.txt" ]; then
        expat_source=""
    fi
    cmake -S "$instrumented_root" -B "$instrumented_build" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
        -DKORVALE_SANITIZE_ADDRESS=ON -DKORVALE_FUZZ=ON -DKORVALE_BUILD_BENCH=OFF \
        -DKORVALE_EXPAT_SOURCE_DIR="$expat_source"
}

# Any sanitizer report stops the program that made it.
# The runtime's __tls_get_addr interceptor (clang 14, gcc 12) takes a module's thread-local
# block that happens to start 16 bytes into a page for an old glibc's and reads the two words
# before it (the allocator's chunk header) as the block's bounds; the leak check at exit then
# scans that made-up range and its tracer dies ("Tracer caught signal 11"), now and then, in a
# host that loads the modules. Without the interceptor the blocks are plain heap blocks the
# dynamic linker allocated, which the leak check counts as reachable.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
