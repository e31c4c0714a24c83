#pragma once

// A steady sine as a host plays it to a processor's meters: blocks of one size at real-time
// spacing, each raising the peak meters and stamping the block as the audio thread does,
// against a test's own millisecond clock (time 0 reads counterAtZero).
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace korvale::test
{
template <typename Processor>
struct HostBlocks
{
    Processor& processor;
    double sampleRate;
    int blockSize;
    float amplitude;
    juce::uint32 counterAtZero;
    long long samplesSent = 0;

    double blockMs() const { return 1000.0 * blockSize / sampleRate; }
    // When the blocks played so far end, plus more samples.
    double endOfBlocksMs(long long more = 0) const
    {
        return 1000.0 * static_cast<double>(samplesSent + more) / sampleRate;
    }

    // Plays every block that has ended by ms. The sine has 64 samples a period, so every block
    // reaches the amplitude.
    void deliverUpTo(double ms)
    {
        for (; endOfBlocksMs(blockSize) <= ms; samplesSent += blockSize)
        {
            float peak = 0.0f;
            for (long long n = samplesSent; n < samplesSent + blockSize; ++n)
                peak = std::max(peak, std::abs(amplitude * sineAt(n)));
            for (auto* meter : { &processor.inputPeak, &processor.outputPeak })
                for (auto& channel : *meter)
                    channel = std::max(channel.load(), peak);
            processor.lastBlockDurationMs = static_cast<juce::uint32>(std::ceil(blockMs()));
            processor.lastBlockTimeMs = counterAtZero + static_cast<juce::uint32>(endOfBlocksMs(blockSize));
        }
    }

    static float sineAt(long long n)
    {
        return static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * static_cast<double>(n % 64) / 64.0));
    }

    // Whether the processor's readings are surely fresh at ms, whatever the block size: its
    // last block ended less than 250 ms before (less a millisecond of the stamps' rounding).
    bool freshAt(double ms) const { return ms - endOfBlocksMs() < 249.0; }
};
} // namespace korvale::test
