// The capture hand-over stress test as a plain program, for the ThreadSanitizer build.
#include "CaptureStress.h"

#include <cstdio>

int main()
{
    const auto result = capture_stress::runHandOver(15000);
    const bool passed = result.failure.empty() && result.records > 0 && result.captures > 0;
    std::printf("records %ld, captures %ld%s%s\n", result.records, result.captures,
                result.failure.empty() ? "" : ", failure: ", result.failure.c_str());
    std::printf("%d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
    return passed ? 0 : 1;
}
