// The QN-02 preset work the user waits for, with the factory presets and a user folder of 30
// or 5,000 presets (warm file system): refreshing the PRESETS list, the processor's preset
// step alone, and the panel's whole step click (the step, the list refreshed, the message).
#include "PresetTree.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02RackPanel.h"

#include <benchmark/benchmark.h>

namespace
{
struct PresetFixture : bench_presets::PresetFixture<QN02Processor>
{
    explicit PresetFixture(const benchmark::State& state)
        : bench_presets::PresetFixture<QN02Processor>(state, ".qn02preset")
    {}
};

void QN02PresetListRefresh(benchmark::State& state)
{
    PresetFixture fixture(state);
    QN02RackPanel panel(fixture.processor);
    for (auto _ : state)
        panel.presetBrowser.refreshPresetList();
    state.counters["presets"] = panel.presetBrowser.presets.size();
}

void QN02PresetStep(benchmark::State& state)
{
    PresetFixture fixture(state);
    juce::String error;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.processor.stepPreset(1, error));
}

void QN02PresetStepClick(benchmark::State& state)
{
    PresetFixture fixture(state);
    QN02RackPanel panel(fixture.processor);
    for (auto _ : state)
        panel.presetBrowser.onPresetStep(1);
}
} // namespace

BENCHMARK(QN02PresetListRefresh)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(QN02PresetStep)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(QN02PresetStepClick)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
