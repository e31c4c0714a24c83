/*
 * Tests the engine's character capture and its level history through the engine harness. The
 * parameterised case runs one second of a 0.5 sine, or silence, at 48 kHz in 64-sample blocks and
 * checks every snapshot fetched after a block: whether it triggered, its length, its running
 * count, where it starts and ends, and how far apart captures come. The level-history cases check
 * that records are written only while analysis is enabled, that 512 unread records fill the store
 * and later ones are dropped, and that bypassed records are marked with zeroed levels.
 */
#include "EngineHarness.h"

#include "compressor/CharacterSnapshot.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace
{
struct CaptureCase
{
    double frequency; // 0: silence
    bool triggered;
    int length;
    int minimumGap; // fewest samples between two captures
};

class CaptureTrigger : public testing::TestWithParam<CaptureCase>
{
};

// Runs a sine through the engine with the capture enabled and takes every capture.
TEST_P(CaptureTrigger, CapturesTwoPeriodsOrFallsBackToTheLatestWindow)
{
    const auto cc = GetParam();
    CompressorParameters p;
    auto engine = preparedEngine(48000.0, 1, p);
    engine->capture.captureEnabled = true;

    CharacterSnapshot snapshot;
    int captures = 0;
    int lastAt = -1;
    // Starts far above any real gap so the first measured gap replaces it; a single capture would
    // leave it unchanged, which the captures > 2 check rules out.
    int smallestGap = 1 << 30;
    std::vector<double> block(64);
    for (int start = 0; start < 48000; start += 64)
    {
        for (int n = 0; n < 64; ++n)
            block[static_cast<size_t>(n)] =
                cc.frequency > 0 ? 0.5 * std::sin(2 * pi * cc.frequency * (start + n) / 48000.0) : 0.0;
        double* channels[1] = { block.data() };
        engine->updateParameters(p, false);
        engine->process(channels, 1, 64, nullptr, 0);
        if (fetchCharacterSnapshot(engine->capture, snapshot))
        {
            ++captures;
            EXPECT_EQ(snapshot.triggered, cc.triggered);
            // Crossings fall on whole samples, so two periods may span one sample more or less.
            EXPECT_NEAR(snapshot.length, cc.length, cc.triggered ? 1 : 0);
            EXPECT_EQ(snapshot.captureCount, captures);
            EXPECT_EQ(snapshot.clean.size(), 4096u);
            if (cc.triggered)
            {
                // A capture that starts on a rising crossing and spans two periods ends just
                // before the next rising crossing, so its last sample is still negative.
                EXPECT_GE(snapshot.clean[0], 0.0f); // starts on a rising zero crossing
                EXPECT_LT(snapshot.clean[static_cast<size_t>(snapshot.length - 1)], 0.0f);
            }
            // Gaps are measured between block starts, so a capture can lie up to 64 samples later
            // than its block start says.
            if (lastAt >= 0)
                smallestGap = std::min(smallestGap, start - lastAt);
            lastAt = start;
        }
    }
    EXPECT_GT(captures, 2);
    EXPECT_GE(smallestGap + 64, cc.minimumGap); // taken once per 64-sample block
}

// At 48 kHz a 1000 Hz period is 48 samples, so two periods make 96. The 20 Hz case does not
// trigger and, like silence, falls back to a 960-sample window, which is 20 ms.
INSTANTIATE_TEST_SUITE_P(Table, CaptureTrigger,
                         testing::Values(CaptureCase { 1000.0, true, 96, 1600 }, CaptureCase { 20.0, false, 960, 4800 },
                                         CaptureCase { 0.0, false, 960, 4800 }));

// Ten milliseconds at 48 kHz is 480 frames per record, so 600 × 480 frames give 600 records.
TEST(LevelHistory, RecordsTenMillisecondsOfStereoAndDropsWhenFull)
{
    CompressorParameters p;
    p.drive = 100.0;
    auto engine = preparedEngine(48000.0, 2, p);
    engine->analysisEnabled = true;
    const int generationBefore = engine->resetGeneration;

    // 600 records' worth of a 0.5 sine while the view reads nothing.
    auto audio =
        makeAudio<float>(2, 600 * 480, [](int c, int n) { return 0.5 * std::sin(2 * pi * 1000 * n / 48000.0 + c); });
    run(*engine, p, audio, { 333 });

    // With the read count still at zero, writes stop at 512 even though 600 records were made.
    EXPECT_EQ(engine->historyWriteCount.load(), 512u);
    EXPECT_EQ(engine->lastRecordIndex.load(), 600);
    EXPECT_EQ(engine->resetGeneration, generationBefore + 1);

    // Slot 100 holds the 101st record, because record indices count from 1.
    const auto& record = engine->history[100];
    EXPECT_EQ(record.recordIndex, 101);
    EXPECT_EQ(record.resetGeneration, generationBefore + 1);
    EXPECT_FALSE(record.allBypassed);
    // The mean square of a sine with peak 0.5 is 0.5² / 2 = 0.125.
    EXPECT_NEAR(record.cleanMeanSquare, 0.125, 0.002); // a 0.5 sine over 960 channel samples
    EXPECT_NEAR(record.cleanMax, 0.5f, 0.01f);
    EXPECT_NEAR(record.cleanMin, -0.5f, 0.01f);
    EXPECT_GT(record.differenceMeanSquare, 0.0);    // drive adds something
    EXPECT_LT(record.colouredMax, record.cleanMax); // full drive flattens the peaks

    // The view takes everything; new records are stored again.
    engine->historyReadCount.store(engine->historyWriteCount.load());
    // The second run writes 512 more records, and the first one lands back in slot 0.
    run(*engine, p, audio, { 480 });
    EXPECT_EQ(engine->historyWriteCount.load(), 1024u);
    EXPECT_EQ(engine->history[0].recordIndex, 601); // 513..600 were dropped while full
}

TEST(LevelHistory, BypassedRecordsAreMarkedAndEmpty)
{
    CompressorParameters p;
    p.bypass = true;
    auto engine = preparedEngine(48000.0, 2, p);
    engine->analysisEnabled = true;
    auto audio = makeAudio<double>(2, 4800, [](int, int n) { return std::sin(n * 0.1); });
    // 4800 frames at 480 frames per record give exactly 10 records.
    run(*engine, p, audio, { 512 });
    ASSERT_EQ(engine->historyWriteCount.load(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        const auto& record = engine->history[static_cast<size_t>(i)];
        EXPECT_TRUE(record.allBypassed);
        EXPECT_EQ(record.cleanMax, 0.0f);
        EXPECT_EQ(record.colouredMin, 0.0f);
        EXPECT_EQ(record.cleanMeanSquare, 0.0);
        EXPECT_EQ(record.differenceMeanSquare, 0.0);
    }
}

TEST(LevelHistory, NothingIsRecordedWhileTheViewIsAway)
{
    // Analysis stays as the harness prepares it, so neither the history nor the capture receives
    // anything.
    auto engine = preparedEngine(48000.0, 2, {});
    auto audio = makeAudio<double>(2, 4800, [](int, int n) { return std::sin(n * 0.1); });
    run(*engine, {}, audio, { 512 });
    EXPECT_EQ(engine->historyWriteCount.load(), 0u);
    EXPECT_EQ(engine->lastRecordIndex.load(), 0);
    EXPECT_FALSE(engine->capture.ready.load());
}
} // namespace
