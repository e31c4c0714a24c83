// The QN-01 preset and window work the user waits for: refreshing the PRESETS list, and a
// preset step (the processor's step alone, and the editor's whole click: step, list refresh,
// message), with the factory presets and a user folder of 30 or 5,000 presets (warm file
// system); and a window-size choice of 200 % up to the first complete paint at that size (the
// faceplate is rendered again for the new scale). The editor cases need an X display: run
// under xvfb-run.
#include "EditorOpen.h"
#include "PresetTree.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"

#include <memory>

namespace
{
// A processor with a user preset folder of the benchmark's size (see preparePresets).
struct PresetFixture : bench_presets::PresetFixture<QN01Processor>
{
    explicit PresetFixture(const benchmark::State& state)
        : bench_presets::PresetFixture<QN01Processor>(state, ".qn01preset")
    {}
};

// The fixture with the processor's editor open (needs an X display).
struct EditorFixture : PresetFixture
{
    using PresetFixture::PresetFixture;
    std::unique_ptr<QN01Editor> editor { dynamic_cast<QN01Editor*>(processor.createEditor()) };
};

void QN01PresetListRefresh(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    EditorFixture fixture(state);
    for (auto _ : state)
        fixture.editor->presetBrowser.refreshPresetList();
    state.counters["presets"] = static_cast<double>(fixture.processor.getPresetList().size());
}

// The processor's step alone: the list found again, the neighbour loaded.
void QN01PresetStep(benchmark::State& state)
{
    PresetFixture fixture(state);
    juce::String error;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.processor.stepPreset(1, error));
}

// The editor's next-preset click: the step, the list refreshed, the message shown.
void QN01PresetStepClick(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    EditorFixture fixture(state);
    for (auto _ : state)
        fixture.editor->presetBrowser.onPresetStep(1);
}

void QN01WindowSizeTo200Percent(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    korvale::test::TemporaryHome home;
    QN01Processor processor;
    std::unique_ptr<QN01Editor> editor(dynamic_cast<QN01Editor*>(processor.createEditor()));
    juce::Image canvas(juce::Image::ARGB, 2320, 658, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        editor->applyWindowSize(1.0f);
        {
            juce::Graphics g(canvas);
            editor->paintEntireComponent(g, true);
        }
        state.ResumeTiming();
        editor->applyWindowSize(2.0f);
        juce::Graphics g(canvas);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        editor->paintEntireComponent(g, true);
    }
}
} // namespace

BENCHMARK(QN01PresetListRefresh)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01PresetStep)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01PresetStepClick)->Apply(bench_presets::presetTreeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01WindowSizeTo200Percent)->Unit(benchmark::kMillisecond)->Iterations(10);
