#pragma once

#include "shared/RecentMeters.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvale::test
{
// One audio thread recording blocks as fast as it can, two to a millisecond of a counter that
// wraps on the way, and one reader copying the whole record as an editor that shows again
// does. Block i carries i in every value, so a copy that mixed two writes of a slice, or
// missed a block of it, shows up. Under ThreadSanitizer it also shows any access the protocol
// leaves unordered. Returns the number of slices the reader checked; failure describes the
// first bad copy.
inline long stressRecentMeters(std::uint32_t blocks, std::string& failure)
{
    auto record = std::make_unique<RecentMeters>();
    // Starts shortly before the counter wraps, so the record runs across the wrap.
    constexpr std::uint32_t startMs = 0xffffffffu - 3000u;
    const auto stampOf = [](std::uint32_t block) { return startMs + block / 2u; };
    std::atomic<std::uint32_t> clock { startMs };
    std::atomic<bool> reading { false };
    std::atomic<bool> writing { true };

    std::thread writer([&] {
        while (! reading.load())
            std::this_thread::yield();
        for (std::uint32_t i = 1; i <= blocks; ++i)
        {
            BlockMeters block;
            const auto value = static_cast<float>(i);
            block.inputPeak = { value, value };
            block.outputPeak = { value, value };
            block.keyPeakDb = value;
            block.gainReductionDb = value;
            block.sumOfSquares = i;
            block.samples = 1;
            block.durationMs = i % 7u;
            block.hitCount = i;
            record->record(block, stampOf(i));
            clock.store(stampOf(i), std::memory_order_relaxed);
        }
        writing.store(false);
    });

    std::vector<MeterSlice> slices(RecentMeters::sliceCount);
    long checked = 0;
    const auto fail = [&failure](const std::string& what) {
        if (failure.empty())
            failure = what;
    };
    reading.store(true);
    // Copies on while the writer writes, and once more after it finished.
    for (bool more = true; more && failure.empty();)
    {
        more = writing.load();
        const auto now = clock.load(std::memory_order_relaxed);
        const auto count = record->copy(now, RecentMeters::depthMs, slices.data(), slices.size());
        std::uint32_t previousStamp = 0;
        for (std::size_t s = 0; s < count; ++s)
        {
            const auto& slice = slices[s];
            const auto last = static_cast<std::uint32_t>(slice.meters.hitCount);
            const auto first = last - slice.blocks + 1u;
            const auto& m = slice.meters;
            const double sum = (static_cast<double>(first) + last) * slice.blocks / 2.0;
            const auto value = static_cast<float>(last);
            if (slice.blocks == 0 || last == 0 || first == 0)
                fail("an empty or impossible slice was copied");
            else if (slice.lastBlockTimeMs != stampOf(last) || m.durationMs != last % 7u || m.gainReductionDb != value)
                fail("a slice's last block and its plain values differ");
            else if (m.inputPeak[0] != value || m.outputPeak[1] != value || m.keyPeakDb != value)
                fail("a slice's peaks are not its last block's");
            else if (m.samples != slice.blocks || m.sumOfSquares != sum)
                fail("a slice's sums are not those of its blocks");
            else if (stampOf(first) / RecentMeters::sliceMs != stampOf(last) / RecentMeters::sliceMs
                     || (first > 1
                         && stampOf(first - 1) / RecentMeters::sliceMs == stampOf(first) / RecentMeters::sliceMs))
                fail("a slice holds blocks of another slice, or lacks one of its own");
            else if (s > 0 && static_cast<std::int32_t>(slice.lastBlockTimeMs - previousStamp) <= 0)
                fail("the slices are not copied oldest first");
            previousStamp = slice.lastBlockTimeMs;
            ++checked;
        }
        std::this_thread::yield();
    }
    writer.join();
    return checked;
}
} // namespace korvale::test
