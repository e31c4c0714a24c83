// The ticks an editor replays after a hidden stretch from its processor's record of recent
// blocks: when they come, what each finds in the inbox; and, through the LED meters' own
// feed, that an editor hidden for a while reads at its first tick as a never-hidden one does.
#include "ui/editor/MeterReplay.h"

#include "ui/editor/LedMeterFeed.h"

#include "LinkedProcessorStub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using korvale::MeterSlice;
using korvale::RecentMeters;

constexpr double tickMs = 1000.0 / 60.0;

MeterSlice sliceAt(std::uint32_t stampMs, float peak, float gr = 0.0f, std::int64_t hits = 0)
{
    MeterSlice s;
    s.blocks = 1;
    s.lastBlockTimeMs = stampMs;
    s.meters.inputPeak = { peak, peak };
    s.meters.outputPeak = { peak, peak };
    s.meters.gainReductionDb = gr;
    s.meters.sumOfSquares = peak;
    s.meters.samples = 1;
    s.meters.durationMs = 11;
    s.meters.hitCount = hits;
    return s;
}

// What one replayed tick found.
struct Seen
{
    double hiResMs;
    std::uint32_t counterMs;
    int ticksToGo;
    float peak;          // the input peak the tick took
    std::uint32_t stamp; // the block stamp it read
    float gr;            // the gain reduction it read
};

struct TickCase
{
    const char* name;
    std::vector<MeterSlice> slices;
    double fromMs, toMs; // hi-res
    std::uint32_t toCounter;
    std::vector<Seen> expected; // only the ticks listed by index below, or all when indices is empty
    std::vector<int> indices;
    size_t tickCount;
};

// The hi-res clock runs 40000 ms behind the counter in these cases.
constexpr std::uint32_t offset = 40000;
std::uint32_t counterAt(double hiResMs)
{
    return static_cast<std::uint32_t>(std::lround(hiResMs)) + offset;
}

const TickCase tickCases[] = {
    { "60 a second, the last at the end and the first after the start",
      {},
      1000.0,
      1100.0,
      counterAt(1100.0),
      { { 1100.0 - 5 * tickMs, counterAt(1100.0 - 5 * tickMs), 5, 0.0f, 0, 0.0f },
        { 1100.0 - 4 * tickMs, counterAt(1100.0 - 4 * tickMs), 4, 0.0f, 0, 0.0f },
        { 1100.0 - 3 * tickMs, counterAt(1100.0 - 3 * tickMs), 3, 0.0f, 0, 0.0f },
        { 1100.0 - 2 * tickMs, counterAt(1100.0 - 2 * tickMs), 2, 0.0f, 0, 0.0f },
        { 1100.0 - tickMs, counterAt(1100.0 - tickMs), 1, 0.0f, 0, 0.0f },
        { 1100.0, counterAt(1100.0), 0, 0.0f, 0, 0.0f } },
      {},
      6 },
    { "a slice goes to the first tick at or after its last block; what came before the start is not "
      "delivered again",
      { sliceAt(counterAt(990.0), 0.9f, 9.0f), sliceAt(counterAt(1010.0), 0.25f, 1.0f),
        sliceAt(counterAt(1030.0), 0.5f, 2.0f), sliceAt(counterAt(1033.0), 0.125f, 3.0f),
        sliceAt(counterAt(1040.0), 0.0625f, 4.0f) },
      1000.0,
      1050.0,
      counterAt(1050.0),
      { { 1050.0 - 2 * tickMs, counterAt(1050.0 - 2 * tickMs), 2, 0.25f, counterAt(1010.0), 1.0f },
        { 1050.0 - tickMs, counterAt(1050.0 - tickMs), 1, 0.5f, counterAt(1033.0), 3.0f },
        { 1050.0, counterAt(1050.0), 0, 0.0625f, counterAt(1040.0), 4.0f } },
      {},
      3 },
    { "a slice stamped after the end goes to the last tick",
      { sliceAt(counterAt(1040.0), 0.25f, 1.0f), sliceAt(counterAt(1050.0) + 3, 0.5f, 2.0f) },
      1000.0,
      1050.0,
      counterAt(1050.0),
      { { 1050.0, counterAt(1050.0), 0, 0.5f, counterAt(1050.0) + 3, 2.0f } },
      { 2 },
      3 },
    { "a stretch longer than the record: ticks only over the record's depth, the first taking what "
      "the record kept before it",
      { sliceAt(counterAt(100000.0 - RecentMeters::depthMs + 1.0), 0.25f, 1.0f) },
      1000.0,
      100000.0,
      counterAt(100000.0),
      { { 100000.0 - 490 * tickMs, counterAt(100000.0 - 490 * tickMs), 490, 0.25f,
          counterAt(100000.0 - RecentMeters::depthMs + 1.0), 1.0f } },
      { 0 },
      491 },
    { "a stretch that does not end after it starts runs the last tick alone, with nothing delivered",
      { sliceAt(counterAt(1000.0), 0.25f, 1.0f) },
      1000.0,
      1000.0,
      counterAt(1000.0),
      { { 1000.0, counterAt(1000.0), 0, 0.0f, 0, 0.0f } },
      {},
      1 },
};
} // namespace

TEST(MeterReplay, TicksComeAsAShownEditorsWouldWithTheBlocksOfTheirTime)
{
    for (const auto& c : tickCases)
    {
        SCOPED_TRACE(c.name);
        qn01::MeterInbox inbox;
        std::vector<Seen> seen;
        qn01::replayTicks(c.slices.data(), c.slices.size(), { c.fromMs, c.toMs, c.toCounter }, inbox,
                          [&](const qn01::ReplayTick& t) {
                              seen.push_back({ t.hiResMs, t.counterMs, t.ticksToGo, inbox.takeInputPeaks()[0],
                                               inbox.lastBlockTimeMs, inbox.gainReductionDb });
                          });
        ASSERT_EQ(seen.size(), c.tickCount);
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const auto& e = c.expected[i];
            const auto& s = seen[c.indices.empty() ? i : static_cast<size_t>(c.indices[i])];
            SCOPED_TRACE(testing::Message() << "tick " << (c.indices.empty() ? static_cast<int>(i) : c.indices[i]));
            EXPECT_NEAR(s.hiResMs, e.hiResMs, 1.0e-6);
            EXPECT_EQ(s.counterMs, e.counterMs);
            EXPECT_EQ(s.ticksToGo, e.ticksToGo);
            EXPECT_EQ(s.peak, e.peak);
            EXPECT_EQ(s.stamp, e.stamp);
            EXPECT_EQ(s.gr, e.gr);
        }
    }
}

namespace
{
// A processor as the kit sees it, and its block driver: the record first, then the peaks
// raised and the block stamped.
struct FakeProcessor : korvale::test::LinkedProcessorStub
{
    void block(float peak, std::uint32_t endMs, std::uint32_t durationMs)
    {
        korvale::BlockMeters meters;
        meters.inputPeak = { peak, peak * 0.5f };
        meters.outputPeak = { peak * 0.75f, peak };
        meters.durationMs = durationMs;
        recentMeters.record(meters, endMs);
        for (size_t side = 0; side < 2; ++side)
        {
            if (meters.inputPeak[side] > inputPeak[side].load())
                inputPeak[side] = meters.inputPeak[side];
            if (meters.outputPeak[side] > outputPeak[side].load())
                outputPeak[side] = meters.outputPeak[side];
        }
        lastBlockDurationMs = durationMs;
        lastBlockTimeMs = endMs;
    }
};

// An editor's LED meters, ticked as the editors tick them.
struct Meters
{
    explicit Meters(const qn01::EditorLink& l) : link(l) {}

    void tick(double nowMs, std::uint32_t counterMs)
    {
        inbox.collect(link);
        advance(nowMs, counterMs);
    }
    void advance(double nowMs, std::uint32_t counterMs)
    {
        const double dt = lastTickMs > 0.0 ? (nowMs - lastTickMs) * 0.001 : 1.0 / 60.0;
        lastTickMs = nowMs;
        feed.take(inbox, counterMs, static_cast<float>(dt), in, out);
    }
    // The first tick after a hidden stretch, as ProcessorFollow::replayHiddenStretch runs it.
    void catchUp(double nowMs, std::uint32_t counterMs)
    {
        qn01::MeterInbox gathered;
        gathered.collect(link);
        replay.run(link.recentMeters, { lastTickMs, nowMs, counterMs }, inbox,
                   [this](const qn01::ReplayTick& t) { advance(t.hiResMs, t.counterMs); });
    }

    const qn01::EditorLink& link;
    qn01::MeterInbox inbox;
    qn01::LedMeterFeed feed;
    qn01::MeterReplay replay;
    qn01::LedMeterPair in {}, out {};
    double lastTickMs = 0.0;
};

struct StretchCase
{
    const char* name;
    int blockSamples;                    // at 48 kHz
    std::function<float(double)> peakAt; // the blocks' peak by the time they end (s)
    double hideAt, showAt;               // s
    double blocksStopAt;                 // s: the host stops sending blocks
};

const StretchCase stretchCases[] = {
    { "hidden in a loud passage, shown in a quiet one", 512, [](double t) { return t < 1.3 ? 0.7f : 0.05f; }, 1.0, 2.8,
      1.0e9 },
    { "hidden in a quiet passage, shown in a loud one after a full-scale peak", 512,
      [](double t) { return t < 1.3                     ? 0.05f
                            : std::abs(t - 1.5) < 0.005 ? 1.0f
                                                        : 0.5f; }, 1.0, 3.6, 1.0e9 },
    { "a peak the held peak still shows falling", 512,
      [](double t) { return std::abs(t - 2.0) < 0.006 ? 0.9f : 0.02f; }, 1.0, 3.5, 1.0e9 },
    { "host blocks longer than a tick", 4096, [](double t) { return t < 1.3 ? 0.7f : 0.1f; }, 1.0, 2.7, 1.0e9 },
    { "the host stopped while hidden", 512, [](double) { return 0.6f; }, 1.0, 1.9, 1.2 },
    { "hidden longer than the record reaches", 256, [](double t) { return t < 6.0 ? 0.8f : 0.2f; }, 1.0, 16.0, 1.0e9 },
    { "a stalled loop, not hidden, runs the catch-up over a short stretch", 512,
      [](double t) { return t < 1.05 ? 0.9f : 0.01f; }, 1.0, 1.15, 1.0e9 },
};

double levelDb(float level)
{
    return level > 0.0f ? 20.0 * std::log10(level) : -200.0;
}
} // namespace

// Two editors of instances fed the same blocks, ticking 60 times a second: one is shown
// throughout, the other ticks nothing from the hide to the show and then catches up. At that tick both
// show the same segments, held peaks and clip lamps, with levels within a fraction of a dB.
TEST(MeterReplay, AnEditorShownAgainReadsAsANeverHiddenOne)
{
    for (const auto& c : stretchCases)
    {
        SCOPED_TRACE(c.name);
        // Two instances fed the same blocks, one editor each.
        auto shownProcessor = std::make_unique<FakeProcessor>();
        auto hiddenProcessor = std::make_unique<FakeProcessor>();
        const auto shownLink = qn01::linkEditorTo(*shownProcessor);
        const auto hiddenLink = qn01::linkEditorTo(*hiddenProcessor);
        Meters shown(shownLink), hidden(hiddenLink);

        const double blockSeconds = c.blockSamples / 48000.0;
        const auto durationMs = static_cast<std::uint32_t>(std::ceil(blockSeconds * 1000.0));
        const std::uint32_t counterStart = 70000;
        const auto counterOf = [&](double seconds) {
            return counterStart + static_cast<std::uint32_t>(std::floor(seconds * 1000.0));
        };
        double nextBlockEnd = blockSeconds;
        bool caughtUp = false;
        for (int k = 1;; ++k)
        {
            const double t = k * tickMs * 0.001;
            while (nextBlockEnd <= t && nextBlockEnd < c.blocksStopAt)
            {
                for (auto* processor : { shownProcessor.get(), hiddenProcessor.get() })
                    processor->block(c.peakAt(nextBlockEnd), counterOf(nextBlockEnd), durationMs);
                nextBlockEnd += blockSeconds;
            }
            const double hiRes = t * 1000.0;
            shown.tick(hiRes, counterOf(t));
            if (t < c.hideAt)
                hidden.tick(hiRes, counterOf(t));
            else if (t >= c.showAt)
            {
                hidden.catchUp(hiRes, counterOf(t));
                caughtUp = true;
                break;
            }
        }
        ASSERT_TRUE(caughtUp);
        for (size_t side = 0; side < 2; ++side)
            for (const auto& [a, b] : { std::make_pair(&shown.in[side], &hidden.in[side]),
                                        std::make_pair(&shown.out[side], &hidden.out[side]) })
            {
                EXPECT_NEAR(levelDb(b->level), levelDb(a->level), 0.5) << "side " << side;
                EXPECT_NEAR(levelDb(b->peakHold), levelDb(a->peakHold), 0.5) << "side " << side;
                EXPECT_NEAR(b->clipSeconds, a->clipSeconds, 0.02) << "side " << side;
            }
        EXPECT_EQ(qn01::ledMeterSegmentsOf(hidden.in), qn01::ledMeterSegmentsOf(shown.in));
        EXPECT_EQ(qn01::ledMeterSegmentsOf(hidden.out), qn01::ledMeterSegmentsOf(shown.out));
    }
}
