// The knob-body worker's hand-overs under stress as a plain program, for the ThreadSanitizer
// build.
#include "KnobWorkerStress.h"

#include <cstdio>

int main()
{
    const auto result = knob_worker_stress::run(400);
    const bool passed = result.failure.empty() && result.rounds == 400 && result.jobsRun > 0;
    std::printf("rounds %d, jobs run %d, dropped %d%s%s\n", result.rounds, result.jobsRun, result.jobsDropped,
                result.failure.empty() ? "" : ", failure: ", result.failure.c_str());
    std::printf("%d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
    return passed ? 0 : 1;
}
