#pragma once

// Timing an editor from its creation to its first complete paint on an X display (run the
// benchmarks under Xvfb). Needs the window-manager atoms a bare X server lacks; see
// support/PrivateDisplay.h.
#include "support/PrivateDisplay.h"

#include <benchmark/benchmark.h>

namespace bench_editor
{
// False, with the benchmark skipped, when there is no X display to open windows on.
inline bool prepareDisplay(benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty()
        || ! korvale::test::internWindowManagerAtoms())
    {
        state.SkipWithError("needs an X display: run under xvfb-run -s \"-screen 0 2560x1024x24 -noreset\"");
        return false;
    }
    return true;
}

// Reports milliseconds per iteration of manually timed work.
inline void inMilliseconds(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
} // namespace bench_editor
