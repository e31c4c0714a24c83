#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace bench_audio
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalSeconds = 2;

// The audio the QN-01 benchmarks run on, and how they report.
//
// A drum-like loop: a kick every 500 ms, a snare between, hats every 125 ms, peaking near
// 0 dBFS so the default threshold is crossed now and then.
inline std::vector<std::vector<float>> drumLoop()
{
    constexpr double pi = 3.14159265358979323846;
    const int length = static_cast<int>(sampleRate) * signalSeconds;
    std::vector<std::vector<float>> audio(2, std::vector<float>(static_cast<size_t>(length)));
    unsigned noise = 12345u;
    for (int n = 0; n < length; ++n)
    {
        const double t = n / sampleRate;
        const double beat = std::fmod(t, 0.5);
        const double half = std::fmod(t + 0.25, 0.5);
        const double hat = std::fmod(t, 0.125);
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        const double kick = std::exp(-18.0 * beat) * std::sin(2 * pi * (50.0 + 80.0 * std::exp(-40.0 * beat)) * beat);
        const double snare = std::exp(-25.0 * half) * (0.5 * std::sin(2 * pi * 190 * half) + 0.5 * white);
        const double hats = 0.15 * std::exp(-90.0 * hat) * white;
        for (int c = 0; c < 2; ++c)
            audio[static_cast<size_t>(c)][static_cast<size_t>(n)] =
                static_cast<float>(0.9 * kick + (c == 0 ? 0.55 : 0.45) * snare + hats);
    }
    return audio;
}

// Counters: time_per_frame, the time one stereo frame takes (shown as e.g. "45ns"), and
// core_share_48k, processing seconds per second of 48 kHz audio (shown as e.g. "2.2ms":
// 0.22 % of one core).
inline void reportFrames(benchmark::State& state, double framesPerIteration)
{
    const double frames = framesPerIteration * static_cast<double>(state.iterations());
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["core_share_48k"] =
        benchmark::Counter(frames / sampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Nine timed repetitions with their min, median and spread; or, with BENCH_FIXED_BLOCKS=n in
// the environment, exactly n blocks once, for instruction counts under callgrind that do not
// depend on the machine's load (n = 187 plays the 2 s loop once).
inline void addStatistics(benchmark::internal::Benchmark* b)
{
    if (const char* fixed = std::getenv("BENCH_FIXED_BLOCKS"); fixed != nullptr && std::atoi(fixed) > 0)
    {
        b->Iterations(std::atoi(fixed))->Repetitions(1);
        return;
    }
    b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", [](const std::vector<double>& v) {
        double m = v.front();
        for (double x : v)
            m = x < m ? x : m;
        return m;
    });
}
} // namespace bench_audio
