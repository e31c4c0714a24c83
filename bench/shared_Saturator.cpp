// The 4x drive stage alone: stereo, 48 kHz, 512-sample blocks of the drum loop at full drive,
// with the compressor's entry (warmth on) and the transient shaper's symmetric entry, on the
// AVX2 build and on the plain build. Counters: see BenchAudio.h.
#include "BenchAudio.h"

#include "shared/OversampledSaturator.h"
#include "shared/WideVectors.h"

#include <memory>

namespace
{
enum class Entry
{
    warmth,
    symmetric
};

void runSaturator(benchmark::State& state, Entry entry)
{
    using namespace bench_audio;
    const bool wide = state.range(0) != 0;
    korvale::allowWideVectors(wide);
    if (wide && ! korvale::wideVectorsEnabled())
    {
        state.SkipWithError("no AVX2 on this machine");
        return;
    }

    const auto source = drumLoop();
    auto saturator = std::make_unique<OversampledSaturator>();
    saturator->prepare(sampleRate);
    constexpr double amount = 1.0;
    constexpr double warmth = 1.0;
    const double gain = OversampledSaturator::driveGain(amount);
    const int length = static_cast<int>(source[0].size());
    int position = 0;
    double sink = 0.0;
    for (auto _ : state)
    {
        if (position + blockSize > length)
            position = 0;
        for (int n = position; n < position + blockSize; ++n)
            for (int c = 0; c < 2; ++c)
            {
                const double x = source[static_cast<size_t>(c)][static_cast<size_t>(n)];
                sink += entry == Entry::warmth ? saturator->processSample(x, c, amount, gain, warmth)
                                               : saturator->processSampleSymmetric(x, c, amount, gain);
            }
        benchmark::DoNotOptimize(sink);
        position += blockSize;
    }
    korvale::allowWideVectors(true);
    reportFrames(state, blockSize);
}

void SaturatorWarmth(benchmark::State& state)
{
    runSaturator(state, Entry::warmth);
}

void SaturatorSymmetric(benchmark::State& state)
{
    runSaturator(state, Entry::symmetric);
}
} // namespace

// Argument: 1 for the AVX2 build, 0 for the plain one.
BENCHMARK(SaturatorWarmth)->Arg(1)->Arg(0)->Apply(bench_audio::addStatistics);
BENCHMARK(SaturatorSymmetric)->Arg(1)->Arg(0)->Apply(bench_audio::addStatistics);
BENCHMARK_MAIN();
