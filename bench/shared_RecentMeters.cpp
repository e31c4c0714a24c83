// The record of a processor's recent meters: what the audio thread pays per block to keep it
// (a block that opens a slice, as 512-sample blocks at 48 kHz each do, and one that joins the
// slice of the block before, as blocks under 8 ms often do), and what an editor that shows
// again pays to copy all of it.
#include "shared/RecentMeters.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
korvale::BlockMeters someBlock(std::uint32_t i)
{
    korvale::BlockMeters block;
    const float level = 0.25f + 0.001f * static_cast<float>(i % 500u);
    block.inputPeak = { level, level * 0.5f };
    block.outputPeak = { level * 0.75f, level };
    block.keyPeakDb = -20.0f;
    block.gainReductionDb = 3.0f;
    block.sumOfSquares = 12.5;
    block.samples = 512;
    block.durationMs = 11;
    block.hitCount = i / 100u;
    return block;
}

// Arg: the counter's milliseconds between two blocks.
void RecordBlock(benchmark::State& state)
{
    auto record = std::make_unique<korvale::RecentMeters>();
    const auto stepMs = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t i = 0;
    std::uint32_t ms = 100000;
    for (auto _ : state)
    {
        record->record(someBlock(i++), ms);
        ms += stepMs;
        benchmark::ClobberMemory();
    }
}

void CopyWholeRecord(benchmark::State& state)
{
    auto record = std::make_unique<korvale::RecentMeters>();
    std::uint32_t ms = 100000;
    for (std::uint32_t i = 0; i < 800; ++i, ms += 11)
        record->record(someBlock(i), ms);
    std::vector<korvale::MeterSlice> slices(korvale::RecentMeters::sliceCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(record->copy(ms, korvale::RecentMeters::depthMs, slices.data(), slices.size()));
}
} // namespace

BENCHMARK(RecordBlock)->Arg(11)->Arg(0);
BENCHMARK(CopyWholeRecord);
