// The QN-01 editor's constructor alone: the first of the process (the gain knob's frames are
// traced or read from the cache folder, the knob-body cache starts), and warm (the processor
// and its knob caches exist, an editor has been opened before). Needs an X display (the
// editor's tooltip window asks X for the pointer): run under xvfb-run.
#include "EditorOpen.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"

#include <memory>

namespace
{
void QN01EditorFirstConstructor(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    QN01Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    for (auto _ : state)
        editor.reset(processor.createEditor());
}

void QN01EditorConstructor(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    QN01Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    editor.reset();
    for (auto _ : state)
    {
        editor.reset(processor.createEditor());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(QN01EditorFirstConstructor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(QN01EditorConstructor)->Unit(benchmark::kMillisecond);
