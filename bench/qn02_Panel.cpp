// Opening the QN-02 panel: every child built, bound and placed, no painting. The first panel
// of a process also builds the gain-knob frame bank; the measured ones find it built (warm).
// And opening its PRESETS page with a large user preset folder.
#include "support/TemporaryHome.h"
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

// Opening the PRESETS page with the 28 factory presets and 500 user presets in 50 folders (a
// few nested), from a warm file system: the user folder searched, the rows built and handed
// to the list. The page is left again between runs, unmeasured.
void openPresetsPage(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const korvale::test::TemporaryHome home;
    const auto folder = QN02Processor::getUserPresetFolder();
    for (int i = 0; i < 500; ++i)
    {
        const int sub = i % 50;
        const auto path = "Folder " + juce::String(sub) + (sub % 5 == 0 ? "/Nested/" : "/");
        const auto file = folder.getChildFile(path + "Preset " + juce::String(i) + ".qn02preset");
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<QN02Preset/>");
    }

    QN02Processor processor;
    QN02RackPanel panel(processor);
    for (auto _ : state)
    {
        panel.setPage(QN02RackPanel::presetsPage);
        benchmark::DoNotOptimize(panel.presetList.currentPreset);
        state.PauseTiming();
        panel.setPage(QN02RackPanel::shapePage);
        state.ResumeTiming();
    }
    state.counters["presets"] = panel.presets.size();
}
BENCHMARK(openPresetsPage)->Unit(benchmark::kMillisecond);
