#pragma once

#include <algorithm>
#include <cstdint>

// The audio thread stamps each block with the millisecond counter and the
// block's length. Meter values count as stale once no block has arrived for
// three block lengths, and never sooner than 250 ms: hosts stop calling when
// transport halts or the track is disabled, and the display should then fall
// back to silence rather than freeze on the last value. The counter wraps after
// about 49 days; the unsigned difference stays right across a wrap.
inline bool isAudioStale(std::uint32_t nowMs, std::uint32_t lastBlockTimeMs, std::uint32_t lastBlockDurationMs)
{
    const std::int64_t elapsed = static_cast<std::uint32_t>(nowMs - lastBlockTimeMs);
    const std::int64_t allowed = std::max<std::int64_t>(250, 3 * static_cast<std::int64_t>(lastBlockDurationMs));
    return elapsed > allowed;
}
