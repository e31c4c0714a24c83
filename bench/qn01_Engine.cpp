// The QN-01 engine alone: stereo, 48 kHz, 512-sample blocks of a drum loop, at defaults and
// with everything on. Counters: ns_per_frame (per stereo frame) and core_share_48k (share
// of one core for real-time 48 kHz stereo).
#include "qn01_BenchSignal.h"

#include "compressor/CompressorEngine.h"

#include <memory>

namespace
{
void runEngine(benchmark::State& state, const CompressorParameters& p)
{
    using namespace qn01_bench;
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
    runEngine(state, qn01_bench::everythingOn());
}
} // namespace

BENCHMARK(EngineDefaults)->Apply(qn01_bench::addStatistics);
BENCHMARK(EngineEverythingOn)->Apply(qn01_bench::addStatistics);
BENCHMARK_MAIN();
