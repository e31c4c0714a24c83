// The QN-01 engine alone: stereo, 48 kHz, 512-sample blocks of a drum loop, at defaults and
// with everything on (the loop: EngineLoop.h). Counters: see BenchAudio.h.
#include "EngineLoop.h"

namespace
{
using bench_engine::runEngine;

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
