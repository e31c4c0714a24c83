#pragma once

#include "BenchAudio.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace bench_audio
{
// The timed loop of the whole-processor benchmarks: each iteration copies the next block of
// the stereo drum loop (wrapping at its end) into a float buffer of `length` samples and hands
// it to process(buffer); the frames are reported afterwards.
template <typename Process>
void runDrumLoopBlocks(benchmark::State& state, Process&& process, int length = blockSize)
{
    const auto source = drumLoop();
    const int sourceLength = static_cast<int>(source[0].size());
    juce::AudioBuffer<float> block(2, length);
    int position = 0;
    for (auto _ : state)
    {
        if (position + length > sourceLength)
            position = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom(c, 0, source[static_cast<size_t>(c)].data() + position, length);
        process(block);
        benchmark::DoNotOptimize(block.getReadPointer(0)[0]);
        position += length;
    }
    reportFrames(state, length);
}
} // namespace bench_audio
