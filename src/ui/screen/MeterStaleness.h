#pragma once

// Whether a processor's plain meter readings (gain reduction, key level) are old: the audio
// thread has delivered no block for longer than max(250 ms, three block durations). Used by
// the editor timer and the views that read those values:
//     if (qn01::isMeterReadingStale(juce::Time::getMillisecondCounter(),
//                                   processor.lastBlockTimeMs, processor.lastBlockDurationMs)) ...
// All three times are juce::Time::getMillisecondCounter milliseconds.
#include <algorithm>
#include <cstdint>

namespace qn01
{
constexpr std::uint32_t shortestStaleMs = 250;

constexpr bool isMeterReadingStale(std::uint32_t nowMs, std::uint32_t lastBlockTimeMs,
                                   std::uint32_t lastBlockDurationMs)
{
    // The age in 32 bits reads right across a wrap of the counter; the limit in 64 bits,
    // because three times a huge block duration does not fit in 32.
    const std::uint32_t age = nowMs - lastBlockTimeMs;
    const std::uint64_t limit =
        std::max<std::uint64_t>(shortestStaleMs, 3u * static_cast<std::uint64_t>(lastBlockDurationMs));
    return limit < age;
}
} // namespace qn01
