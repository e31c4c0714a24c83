// Both modules through the VST3 test host, as a DAW runs them: stereo, 48 kHz, 512-sample
// float blocks of a drum loop, at defaults and with everything on. Counters: see
// BenchAudio.h.
#include "BenchAudio.h"
#include "DrumLoopBlocks.h"

#include "BenchHost.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace
{
using Settings = std::initializer_list<std::pair<const char*, const char*>>;

// Parameter texts of each module's "everything on" setting.
const Settings qn01EverythingOn = {
    { "drive", "100" },           { "warmth", "100" },        { "air", "100" },
    { "sidechainHPF", "200" },    { "contour", "50" },        { "mix", "50" },
    { "adaptiveRecovery", "On" }, { "sidechainSlope", "On" }, { "safetyClip", "On" },
};
const Settings qn02EverythingOn = {
    { "strike", "6" },        { "body", "-6" },   { "tail", "6" },        { "drive", "100" },
    { "driveTarget", "All" }, { "focus", "Mid" }, { "safetyClip", "On" },
};

void runModule(benchmark::State& state, const char* bundle, Settings settings)
{
    using namespace bench_audio;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, bundle);
    if (host == nullptr)
        return;
    for (const auto& [id, text] : settings)
        if (! host->setFromText(id, text))
        {
            state.SkipWithError((juce::String("cannot set ") + id).toRawUTF8());
            return;
        }
    host->prepare(sampleRate, blockSize, false);

    runDrumLoopBlocks(state, [&host](juce::AudioBuffer<float>& block) { host->process(block, blockSize); });
}

void ModuleDefaults(benchmark::State& state)
{
    runModule(state, QN01_VST3_BUNDLE, {});
}

void ModuleEverythingOn(benchmark::State& state)
{
    runModule(state, QN01_VST3_BUNDLE, qn01EverythingOn);
}

#ifdef QN02_VST3_BUNDLE
void QN02ModuleDefaults(benchmark::State& state)
{
    runModule(state, QN02_VST3_BUNDLE, {});
}

void QN02ModuleEverythingOn(benchmark::State& state)
{
    runModule(state, QN02_VST3_BUNDLE, qn02EverythingOn);
}

BENCHMARK(QN02ModuleDefaults)->Apply(bench_audio::addStatistics);
BENCHMARK(QN02ModuleEverythingOn)->Apply(bench_audio::addStatistics);
#endif
} // namespace

BENCHMARK(ModuleDefaults)->Apply(bench_audio::addStatistics);
BENCHMARK(ModuleEverythingOn)->Apply(bench_audio::addStatistics);
BENCHMARK_MAIN();
