#pragma once

// The QN-01 engine run the way its benchmarks run it: stereo, 48 kHz, 512-sample float blocks
// of the drum loop, parameters handed over before every block as the block driver does.

#include "BenchAudio.h"

#include "compressor/CompressorEngine.h"

#include <atomic>
#include <memory>

namespace bench_engine
{
// With withDisplay the level history and the waveform capture of an open character view run:
// the ring is emptied and the capture slot freed after every block, as a view reading at the
// block rate would, so records and captures are really stored.
inline void runEngine(benchmark::State& state, const CompressorParameters& p, bool withDisplay = false)
{
    using namespace bench_audio;
    const auto source = drumLoop();
    auto audio = source;
    auto engine = std::make_unique<CompressorEngine>();
    engine->prepare(sampleRate, 2, p);
    engine->analysisEnabled = withDisplay;
    engine->capture.captureEnabled = withDisplay;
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
        if (withDisplay)
        {
            discardHistoryRecords(*engine);
            engine->capture.ready.store(false, std::memory_order_release);
        }
        position += blockSize;
    }
    reportFrames(state, blockSize);
}
} // namespace bench_engine
