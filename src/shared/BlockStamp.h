#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>
#include <limits>

// Stamps a finished block for the editors, which tell a live stream from a stopped one by it:
// the block's length in whole milliseconds (rounded up), then the millisecond counter now.
// Called after the block's meters are raised; the counter is released, so an editor that
// reads the new stamp (with acquire) also finds that block's meters and its length.
inline void stampBlock(std::atomic<juce::uint32>& lastBlockTimeMs, std::atomic<juce::uint32>& lastBlockDurationMs,
                       int numSamples, double sampleRate)
{
    // A host's absurdly low sample rate could make the duration too large for the counter;
    // converting such a double to an integer is undefined, so it is held at the largest value.
    constexpr double longestBlockMs = static_cast<double>(std::numeric_limits<juce::uint32>::max());
    const double durationMs = std::ceil(static_cast<double>(numSamples) * 1000.0 / sampleRate);
    const double held = durationMs >= 0.0 ? std::min(durationMs, longestBlockMs) : 0.0; // a NaN is 0
    lastBlockDurationMs.store(static_cast<juce::uint32>(held), std::memory_order_relaxed);
    lastBlockTimeMs.store(juce::Time::getMillisecondCounter(), std::memory_order_release);
}
