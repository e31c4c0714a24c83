// Opening the QN-02 panel: every child built, bound and placed, no painting. The first panel
// of a process also builds the gain-knob frame bank; the measured ones find it built (warm).
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02RackPanel.h"

#include <benchmark/benchmark.h>

namespace
{
void panelConstruction(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QN02Processor processor;
    std::make_unique<QN02RackPanel>(processor).reset(); // the cold first one, not measured

    for (auto _ : state)
    {
        auto panel = std::make_unique<QN02RackPanel>(processor);
        benchmark::DoNotOptimize(panel.get());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(panelConstruction)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
