// The record of a processor's recent meters: blocks merged into slices of time as an editor's
// meters merge them between two reads, copied back oldest first; and the hand-over from the
// audio thread under load.
#include "shared/RecentMeters.h"

#include "RecentMetersStress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using korvale::BlockMeters;
using korvale::MeterSlice;
using korvale::RecentMeters;

struct Block
{
    std::uint32_t endMs;
    float peak; // every peak of the block, and its key level in dB
    float gr;   // its gain reduction
    double sum; // its sum of squares, over one sample per unit
    std::int64_t hits;
};

// What a copied slice holds.
struct Expected
{
    std::uint32_t blocks;
    std::uint32_t lastBlockTimeMs;
    float peak;
    float gr;
    double sum;
    std::uint32_t samples;
    std::int64_t hits;
};

struct CopyCase
{
    const char* name;
    std::vector<Block> blocks;
    std::uint32_t nowMs, spanMs;
    std::vector<Expected> expected;
};

constexpr float nan = NAN;
constexpr std::uint32_t depth = RecentMeters::depthMs;

const CopyCase copyCases[] = {
    { "the blocks of a slice merge: maxima, sums, the last block's plain values",
      { { 1000, 0.25f, 3.0f, 1.0, 1 }, { 1003, 0.5f, 4.0f, 2.0, 2 }, { 1007, 0.125f, 5.0f, 4.0, 2 } },
      1010,
      100,
      { { 3, 1007, 0.5f, 5.0f, 7.0, 3, 2 } } },
    { "slices no block reached are left out; the rest come oldest first",
      { { 1000, 0.25f, 1.0f, 1.0, 1 }, { 1040, 0.5f, 2.0f, 2.0, 2 }, { 1049, 0.75f, 3.0f, 3.0, 3 } },
      1050,
      100,
      { { 1, 1000, 0.25f, 1.0f, 1.0, 1, 1 },
        { 1, 1040, 0.5f, 2.0f, 2.0, 1, 2 },
        { 1, 1049, 0.75f, 3.0f, 3.0, 1, 3 } } },
    { "a NaN raises nothing",
      { { 1000, 0.25f, 1.0f, 1.0, 1 }, { 1001, nan, 2.0f, 1.0, 1 } },
      1002,
      100,
      { { 2, 1001, 0.25f, 2.0f, 2.0, 2, 1 } } },
    { "the copy reaches spanMs back and one slice past now",
      { { 800, 0.25f, 1.0f, 1.0, 1 },
        { 905, 0.5f, 2.0f, 1.0, 2 },
        { 1004, 0.75f, 3.0f, 1.0, 3 },
        { 1009, 0.875f, 4.0f, 1.0, 4 },
        { 1016, 1.0f, 5.0f, 1.0, 5 } },
      1000,
      100,
      { { 1, 905, 0.5f, 2.0f, 1.0, 1, 2 },
        { 1, 1004, 0.75f, 3.0f, 1.0, 1, 3 },
        { 1, 1009, 0.875f, 4.0f, 1.0, 1, 4 } } },
    { "a slot a later slice reuses holds that slice alone; the earlier one is gone",
      { { 1000, 0.75f, 1.0f, 1.0, 1 }, { 1000 + 8 * 1024, 0.25f, 2.0f, 1.0, 2 } },
      1000 + 8 * 1024,
      depth,
      { { 1, 1000 + 8 * 1024, 0.25f, 2.0f, 1.0, 1, 2 } } },
    { "no further back than the record's depth",
      { { 1000, 0.75f, 1.0f, 1.0, 1 }, { 1000 + depth - 16, 0.25f, 2.0f, 1.0, 2 } },
      1000 + depth + 24,
      0xffffffffu,
      { { 1, 1000 + depth - 16, 0.25f, 2.0f, 1.0, 1, 2 } } },
    { "across the counter's wrap",
      { { 0xffffffffu - 9, 0.25f, 1.0f, 1.0, 1 }, { 0xffffffffu, 0.5f, 2.0f, 1.0, 2 }, { 3, 0.75f, 3.0f, 1.0, 3 } },
      4,
      50,
      { { 1, 0xffffffffu - 9, 0.25f, 1.0f, 1.0, 1, 1 },
        { 1, 0xffffffffu, 0.5f, 2.0f, 1.0, 1, 2 },
        { 1, 3, 0.75f, 3.0f, 1.0, 1, 3 } } },
};

BlockMeters metersOf(const Block& b)
{
    BlockMeters m;
    m.inputPeak = { b.peak, b.peak };
    m.outputPeak = { b.peak, b.peak };
    m.keyPeakDb = b.peak;
    m.gainReductionDb = b.gr;
    m.sumOfSquares = b.sum;
    m.samples = 1;
    m.durationMs = 11;
    m.hitCount = b.hits;
    return m;
}
} // namespace

TEST(RecentMeters, CopiesTheSlicesOfASpanAsTheirBlocksMerged)
{
    for (const auto& c : copyCases)
    {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<RecentMeters>();
        for (const auto& b : c.blocks)
            record->record(metersOf(b), b.endMs);
        std::vector<MeterSlice> slices(RecentMeters::sliceCount);
        const auto count = record->copy(c.nowMs, c.spanMs, slices.data(), slices.size());
        ASSERT_EQ(count, c.expected.size());
        for (size_t i = 0; i < count; ++i)
        {
            SCOPED_TRACE(i);
            const auto& s = slices[i];
            const auto& e = c.expected[i];
            EXPECT_EQ(s.blocks, e.blocks);
            EXPECT_EQ(s.lastBlockTimeMs, e.lastBlockTimeMs);
            for (const float peak : { s.meters.inputPeak[0], s.meters.inputPeak[1], s.meters.outputPeak[0],
                                      s.meters.outputPeak[1], s.meters.keyPeakDb })
                EXPECT_EQ(peak, e.peak);
            EXPECT_EQ(s.meters.gainReductionDb, e.gr);
            EXPECT_EQ(s.meters.sumOfSquares, e.sum);
            EXPECT_EQ(s.meters.samples, e.samples);
            EXPECT_EQ(s.meters.durationMs, 11u);
            EXPECT_EQ(s.meters.hitCount, e.hits);
        }
    }
}

// Cleared (prepareToPlay), the record holds nothing; blocks after it are kept again.
TEST(RecentMeters, ClearEmptiesEverySlice)
{
    auto record = std::make_unique<RecentMeters>();
    for (std::uint32_t ms = 1000; ms < 2000; ms += 3)
        record->record(metersOf({ ms, 0.5f, 1.0f, 1.0, 1 }), ms);
    record->clear();
    std::vector<MeterSlice> slices(RecentMeters::sliceCount);
    EXPECT_EQ(record->copy(2000, depth, slices.data(), slices.size()), 0u);
    record->record(metersOf({ 2001, 0.5f, 1.0f, 1.0, 1 }), 2001);
    EXPECT_EQ(record->copy(2002, depth, slices.data(), slices.size()), 1u);
    EXPECT_EQ(slices[0].lastBlockTimeMs, 2001u);
}

// An audio thread recording as fast as it can while an editor copies the record: no copy
// mixes two writes of a slice or misses a block of it.
TEST(RecentMeters, ACopyWhileBlocksAreRecordedIsWhole)
{
    std::string failure;
    const long slices = korvale::test::stressRecentMeters(400000u, failure);
    EXPECT_TRUE(failure.empty()) << failure;
    EXPECT_GT(slices, 0);
}
