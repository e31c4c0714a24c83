// The kit's feed of the LED meters from a processor's peaks and block stamps, pass by pass,
// as each pass collects them into the editor's inbox.
#include "ui/editor/LedMeterFeed.h"

#include "LinkedProcessorStub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// What the feed reads of a processor.
using MeterSource = korvale::test::LinkedProcessorStub;

// One 30 Hz pass: what the processor published since the last one, and the IN level after it
// in dB relative to the peak of 0.5 the cases play.
struct Pass
{
    bool peak;         // a block raised the peaks to 0.5
    bool stamp;        // a block's stamp landed
    double expectedDb; // IN level after the pass, relative to 0.5
};

struct FeedCase
{
    const char* name;
    std::vector<Pass> passes;
};

constexpr double passSeconds = 1.0 / 30.0;
constexpr double fallPerPassDb = -24.0 * passSeconds; // the bar falls 24 dB/s

// The cases run 9 passes 33 ms apart, so a stamp from the first pass turns stale (older than
// 250 ms) at the ninth.
const FeedCase feedCases[] = {
    { "a pass no block reached holds; the next block's pass moves by the time waited",
      { { true, true, 0.0 }, { false, false, 0.0 }, { false, false, 0.0 }, { true, true, 0.0 } } },
    { "a block's peak taken before its stamp landed: the late stamp alone is no silent block",
      { { true, true, 0.0 }, { true, false, 0.0 }, { false, true, 0.0 }, { false, false, 0.0 }, { true, true, 0.0 } } },
    { "blocks of digital silence move the stamp only: the meter falls, the held pass's time included",
      { { true, true, 0.0 },
        { false, true, 0.0 },
        { false, true, 2 * fallPerPassDb },
        { false, true, 3 * fallPerPassDb } } },
    { "no block for longer than 250 ms: stale, the meter falls by each pass's own time",
      { { true, true, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, 0.0 },
        { false, false, fallPerPassDb },
        { false, false, 2 * fallPerPassDb } } },
};

TEST(LedMeterFeed, HoldsBetweenBlocksFallsOnSilenceAndWhenStale)
{
    for (const auto& c : feedCases)
    {
        SCOPED_TRACE(c.name);
        MeterSource source;
        const auto link = qn01::linkEditorTo(source);
        qn01::LedMeterFeed feed;
        qn01::MeterInbox inbox;
        qn01::LedMeterPair in {}, out {};
        juce::uint32 nowMs = 50000;
        source.lastBlockDurationMs = 10;
        for (size_t i = 0; i < c.passes.size(); ++i)
        {
            const auto& pass = c.passes[i];
            nowMs += 33;
            if (pass.peak)
                source.inputPeak[0] = source.outputPeak[1] = 0.5f;
            if (pass.stamp)
                source.lastBlockTimeMs = nowMs - 1;
            inbox.collect(link);
            feed.take(inbox, nowMs, static_cast<float>(passSeconds), in, out);
            EXPECT_NEAR(20.0 * std::log10(in[0].level / 0.5), pass.expectedDb, 1.0e-3) << "pass " << i + 1;
            EXPECT_EQ(in[0].level, out[1].level) << "pass " << i + 1;
        }
    }
}

// A non-finite or negative interval moves nothing and waits for nothing.
TEST(LedMeterFeed, OddIntervalsMoveNothing)
{
    MeterSource source;
    const auto link = qn01::linkEditorTo(source);
    qn01::LedMeterFeed feed;
    qn01::MeterInbox inbox;
    qn01::LedMeterPair in {}, out {};
    const auto take = [&](juce::uint32 nowMs, float dt) {
        inbox.collect(link);
        feed.take(inbox, nowMs, dt, in, out);
    };
    source.lastBlockDurationMs = 10;
    source.inputPeak[0] = 0.5f;
    source.lastBlockTimeMs = 1000;
    take(1000, 0.0f);
    for (const float dt : { std::nanf(""), -1.0f, INFINITY })
    {
        take(1010, dt);
        source.lastBlockTimeMs = source.lastBlockTimeMs + 1; // a block of silence
        take(1011, dt);
        EXPECT_EQ(in[0].level, 0.5f) << dt;
    }
    source.lastBlockTimeMs = source.lastBlockTimeMs + 1;
    take(1012, static_cast<float>(passSeconds));
    EXPECT_NEAR(20.0 * std::log10(in[0].level / 0.5), fallPerPassDb, 1.0e-3);
}
} // namespace
