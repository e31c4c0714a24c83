// Both modules through the VST3 test host, as a DAW runs them: stereo, 48 kHz float blocks of
// a drum loop, at defaults and with everything on, at block sizes from live tracking (16) to
// mixing (512), so a fit of the time per frame against 1 / block size separates what a block
// costs from what a frame costs. Counters: see BenchAudio.h.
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

// The block sizes every module case runs at, with the usual statistics.
void addBlockSizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("block")->Arg(16)->Arg(32)->Arg(64)->Arg(512);
    bench_audio::addStatistics(b);
}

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
    const int length = static_cast<int>(state.range(0));
    host->prepare(sampleRate, length, false);

    runDrumLoopBlocks(
        state, [&host, length](juce::AudioBuffer<float>& block) { host->process(block, length); }, length);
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

BENCHMARK(QN02ModuleDefaults)->Apply(addBlockSizes);
BENCHMARK(QN02ModuleEverythingOn)->Apply(addBlockSizes);
#endif
} // namespace

BENCHMARK(ModuleDefaults)->Apply(addBlockSizes);
BENCHMARK(ModuleEverythingOn)->Apply(addBlockSizes);
BENCHMARK_MAIN();
