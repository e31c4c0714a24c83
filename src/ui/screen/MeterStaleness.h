#pragma once

// Whether a processor's plain meter readings (gain reduction, key level) are old: the audio
// thread has delivered no block for longer than max(250 ms, three block durations). Used by
// the editor timer and the views that read those values:
//     if (qn01::isMeterReadingStale(juce::Time::getMillisecondCounter(),
//                                   processor.lastBlockTimeMs, processor.lastBlockDurationMs)) ...
// All three times are juce::Time::getMillisecondCounter milliseconds.
//
// And how a reading that moves once per display pass (the VU average, the LED meters' fall)
// keeps pace with a host whose blocks are longer than a pass:
//     if (const auto step = pacing.step(dt, blocksArrived, stale))
//         reading.advance(newSamples, *step);
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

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

// A pass that received no samples is not silence while the stream is live: the host's next
// block has simply not come yet. Such a pass leaves the reading where it is and its time
// waits; the pass that brings samples moves the reading by all the time since it last moved,
// so the ballistics run at their own rate whatever the block size. Once the stream is stale
// the reading moves on with no samples (falls to rest) by each pass's own time.
class MeterPacing
{
public:
    // The time to move the reading by at a pass dt seconds after the last one, or nothing
    // when it holds. A negative or non-finite dt counts as no time.
    std::optional<double> step(double dt, bool blocksArrived, bool stale)
    {
        if (! (std::isfinite(dt) && dt > 0.0))
            dt = 0.0;
        if (blocksArrived)
        {
            const double sinceMoved = dt + waitedSeconds;
            waitedSeconds = 0.0;
            return sinceMoved;
        }
        if (stale)
        {
            waitedSeconds = 0.0;
            return dt;
        }
        waitedSeconds += dt;
        return std::nullopt;
    }

private:
    double waitedSeconds = 0.0;
};
} // namespace qn01
