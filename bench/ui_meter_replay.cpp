// What an editor shown again after a long hidden stretch pays on the message thread before its
// first frame: the whole record of recent meters copied and replayed, 60 ticks a second over
// its depth, through the LED meters' feed (QN-02's meter work per tick; QN-01 adds its VU,
// gain-reduction and key steps).
#include "ui/editor/LedMeterFeed.h"
#include "ui/editor/MeterReplay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void ReplayWholeRecord(benchmark::State& state)
{
    auto record = std::make_unique<korvale::RecentMeters>();
    // 512-sample blocks at 48 kHz over all of the record.
    std::uint32_t ms = 100000;
    for (std::uint32_t i = 0; i < 800; ++i, ms += 11)
    {
        korvale::BlockMeters block;
        const float level = 0.1f + 0.001f * static_cast<float>(i % 700u);
        block.inputPeak = { level, level };
        block.outputPeak = { level, level };
        block.durationMs = 11;
        record->record(block, ms);
    }
    qn01::MeterReplay replay;
    for (auto _ : state)
    {
        qn01::MeterInbox inbox;
        qn01::LedMeterFeed feed;
        qn01::LedMeterPair in {}, out {};
        double last = 1000.0;
        replay.run(*record, { last, last + 20000.0, ms }, inbox, [&](const qn01::ReplayTick& tick) {
            feed.take(inbox, tick.counterMs, static_cast<float>((tick.hiResMs - last) * 0.001), in, out);
            last = tick.hiResMs;
        });
        benchmark::DoNotOptimize(in);
    }
}
} // namespace

BENCHMARK(ReplayWholeRecord)->Unit(benchmark::kMicrosecond);
