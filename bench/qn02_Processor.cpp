#include "qn02_DrumSignal.h"

#include "transient-shaper/QN02Processor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void setParameter(QN02Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Stereo blocks of the drum pattern through the processor's block driver; reports the
// time per stereo frame.
void runProcessor(benchmark::State& state, bool everythingOn)
{
    QN02Processor processor;
    if (everythingOn)
    {
        setParameter(processor, "strike", 6.0f);
        setParameter(processor, "body", -6.0f);
        setParameter(processor, "tail", 6.0f);
        setParameter(processor, "drive", 100.0f);
        setParameter(processor, "driveTarget", 0.0f);  // All
        setParameter(processor, "focus", 2.0f);        // Mid
        setParameter(processor, "delta", 0.0f);
        setParameter(processor, "safetyClip", 1.0f);
        // As with an open editor.
        processor.analysis.editorCount.store(1);
        processor.analysis.active.store(true);
    }

    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    const auto drums = makeDrumSignal(sampleRate);
    const int length = static_cast<int>(drums[0].size());
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom(c, 0, drums[static_cast<size_t>(c)].data() + position, blockSize);
        position = (position + blockSize) % (length - blockSize);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * blockSize),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void qn02Defaults(benchmark::State& state)
{
    runProcessor(state, false);
}

void qn02EverythingOn(benchmark::State& state)
{
    runProcessor(state, true);
}
} // namespace

BENCHMARK(qn02Defaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(qn02EverythingOn)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
