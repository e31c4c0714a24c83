// The QN-01 engine alone: stereo, 48 kHz, 512-sample blocks of a drum loop, at defaults and
// with everything on. Counters: see BenchAudio.h.
#include "BenchAudio.h"

#include "compressor/CompressorEngine.h"

#include <memory>

namespace
{
// "Everything on": the heaviest ordinary setting.
CompressorParameters everythingOn()
{
    CompressorParameters p;
    p.drive = 100.0;
    p.warmth = 100.0;
    p.air = 100.0;
    p.adaptiveRecovery = true;
    p.sidechainHPF = 200.0;
    p.sidechainSlope = true;
    p.contour = 50.0;
    p.mix = 50.0;
    p.safetyClip = true;
    return p;
}

void runEngine(benchmark::State& state, const CompressorParameters& p)
{
    using namespace bench_audio;
    const auto source = drumLoop();
    auto audio = source;
    auto engine = std::make_unique<CompressorEngine>();
    engine->prepare(sampleRate, 2, p);
    const int length = static_cast<int>(audio[0].size());
    int position = 0;
    for (auto _ : state)
    {
        if (position + blockSize > length)
        {
            state.PauseTiming();
            audio = source;
            position = 0;
            state.ResumeTiming();
        }
        float* channels[2] = { audio[0].data() + position, audio[1].data() + position };
        engine->updateParameters(p, false);
        engine->process(channels, 2, blockSize, nullptr, 0);
        benchmark::DoNotOptimize(channels[0][0]);
        position += blockSize;
    }
    reportFrames(state, blockSize);
}

void EngineDefaults(benchmark::State& state)
{
    runEngine(state, CompressorParameters {});
}

void EngineEverythingOn(benchmark::State& state)
{
    runEngine(state, everythingOn());
}
} // namespace

BENCHMARK(EngineDefaults)->Apply(bench_audio::addStatistics);
BENCHMARK(EngineEverythingOn)->Apply(bench_audio::addStatistics);
BENCHMARK_MAIN();
