# Options every target of ours (and the JUCE libraries) compiles with.
#
# Bit-exact audio paths and the knob caches' validity keys depend on exact floating-point
# results, so contraction into fused multiply-adds is off and fast-math is never used.
add_library(korvale_options INTERFACE)
target_compile_options(korvale_options INTERFACE
    -ffp-contract=off
    -fno-fast-math)

add_library(korvale_warnings INTERFACE)
target_compile_options(korvale_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

if(KORVALE_SANITIZE_THREAD)
    target_compile_options(korvale_options INTERFACE -fsanitize=thread -g)
    target_link_options(korvale_options INTERFACE -fsanitize=thread)
endif()

# Line tables are all a sanitizer report needs, and cost far less to build than full debug
# information (tools/run-sanitized-tests.sh also builds at -O1, for the same reason).
if(KORVALE_SANITIZE_ADDRESS OR KORVALE_FUZZ)
    target_compile_options(korvale_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
    target_link_options(korvale_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build gives every target the fuzzer's coverage counters, JUCE's library included:
# the state and preset readers spend most of their work in JUCE's strings, XML elements and
# memory blocks, and a fuzzer can neither steer through code it cannot see nor report a fault
# in code built without the sanitizers. Only the fuzz targets link libFuzzer itself
# (tools/CMakeLists.txt); anything else built here (the test suites) runs the counters
# against the sanitizer runtime's empty hooks, so one build serves both.
if(KORVALE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KORVALE_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    target_compile_options(korvale_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
