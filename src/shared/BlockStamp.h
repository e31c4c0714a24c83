#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>
#include <limits>

// A block's length in whole milliseconds, rounded up: what the editors take a block of the
// host's to last when they tell a live stream from a stopped one.
inline juce::uint32 blockDurationMs(int numSamples, double sampleRate)
{
    // A host's absurdly low sample rate could make the duration too large for the counter;
    // converting such a double to an integer is undefined, so it is held at the largest value.
    constexpr double longestBlockMs = static_cast<double>(std::numeric_limits<juce::uint32>::max());
    const double durationMs = std::ceil(static_cast<double>(numSamples) * 1000.0 / sampleRate);
    const double held = durationMs >= 0.0 ? std::min(durationMs, longestBlockMs) : 0.0; // a NaN is 0
    return static_cast<juce::uint32>(held);
}

// Stamps a finished block for the editors, which tell a live stream from a stopped one by it:
// the block's length (blockDurationMs), then nowMs, the millisecond counter after the block.
// Called after the block's meters are raised; the counter is released, so an editor that
// reads the new stamp (with acquire) also finds that block's meters and its length.
inline void stampBlock(std::atomic<juce::uint32>& lastBlockTimeMs, std::atomic<juce::uint32>& lastBlockDurationMs,
                       juce::uint32 durationMs, juce::uint32 nowMs)
{
    lastBlockDurationMs.store(durationMs, std::memory_order_relaxed);
    lastBlockTimeMs.store(nowMs, std::memory_order_release);
}
