// The whole QN-01 module through the VST3 test host, as a DAW runs it: stereo, 48 kHz,
// 512-sample float blocks of a drum loop, at defaults and with everything on. Counters: see
// BenchAudio.h.
#include "BenchAudio.h"
#include "DrumLoopBlocks.h"

#include "BenchHost.h"

#include <memory>
#include <utility>

namespace
{
// Parameter texts of the "everything on" setting.
const std::pair<const char*, const char*> everythingOnTexts[] = {
    { "drive", "100" }, { "warmth", "100" }, { "air", "100" }, { "sidechainHPF", "200" },
    { "contour", "50" }, { "mix", "50" },
};
const char* const everythingOnSwitches[] = { "adaptiveRecovery", "sidechainSlope", "safetyClip" };

void runModule(benchmark::State& state, bool everythingOn)
{
    using namespace bench_audio;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, QN01_VST3_BUNDLE);
    if (host == nullptr)
        return;
    if (everythingOn)
    {
        for (const auto& [id, text] : everythingOnTexts)
            host->setFromText(id, text);
        for (const auto* id : everythingOnSwitches)
            host->setNormalised(id, 1.0f);
    }
    host->prepare(sampleRate, blockSize, false);

    runDrumLoopBlocks(state, [&host](juce::AudioBuffer<float>& block) { host->process(block, blockSize); });
}

void ModuleDefaults(benchmark::State& state)
{
    runModule(state, false);
}

void ModuleEverythingOn(benchmark::State& state)
{
    runModule(state, true);
}
} // namespace

BENCHMARK(ModuleDefaults)->Apply(bench_audio::addStatistics);
BENCHMARK(ModuleEverythingOn)->Apply(bench_audio::addStatistics);
BENCHMARK_MAIN();
