// The QN-02 processor's block driver and engine: stereo, 48 kHz, 512-sample float blocks of
// the drum loop, at defaults and with everything on (with the analysis an open editor
// asks for). Counters: see BenchAudio.h.
#include "BenchAudio.h"
#include "DrumLoopBlocks.h"

#include "transient-shaper/QN02Processor.h"

namespace
{
void setParameter(QN02Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void runProcessor(benchmark::State& state, bool everythingOn)
{
    using namespace bench_audio;
    QN02Processor processor;
    if (everythingOn)
    {
        setParameter(processor, "strike", 6.0f);
        setParameter(processor, "body", -6.0f);
        setParameter(processor, "tail", 6.0f);
        setParameter(processor, "drive", 100.0f);
        setParameter(processor, "driveTarget", 0.0f); // All
        setParameter(processor, "focus", 2.0f);       // Mid
        setParameter(processor, "delta", 0.0f);
        setParameter(processor, "safetyClip", 1.0f);
        processor.analysis.editorCount.store(1);
        processor.analysis.active.store(true);
    }
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::MidiBuffer midi;
    runDrumLoopBlocks(state,
                      [&processor, &midi](juce::AudioBuffer<float>& block) { processor.processBlock(block, midi); });
}

void QN02Defaults(benchmark::State& state)
{
    runProcessor(state, false);
}

void QN02EverythingOn(benchmark::State& state)
{
    runProcessor(state, true);
}
} // namespace

BENCHMARK(QN02Defaults)->Apply(bench_audio::addStatistics);
BENCHMARK(QN02EverythingOn)->Apply(bench_audio::addStatistics);
BENCHMARK_MAIN();
