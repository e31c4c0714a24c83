#include "transient-shaper/HitAnalysisStress.h"
#include "transient-shaper/QN02Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A host transport that plays from bar 1 at a fixed tempo and meter.
class PlayingTransport : public juce::AudioPlayHead
{
public:
    PlayingTransport(double bpmIn, int numeratorIn, int denominatorIn, double sampleRateIn)
        : bpm(bpmIn),
          numerator(numeratorIn),
          denominator(denominatorIn),
          sampleRate(sampleRateIn)
    {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { numerator, denominator });
        info.setPpqPosition(static_cast<double>(samplesPlayed) / sampleRate * bpm / 60.0);
        info.setIsPlaying(true);
        return info;
    }

    juce::int64 samplesPlayed = 0;

private:
    double bpm;
    int numerator, denominator;
    double sampleRate;
};

struct MeterCase
{
    int numerator, denominator;
    int hitsPerBar;
};

class HitAnalysisBars : public testing::TestWithParam<MeterCase>
{
};

// A click on every quarter note at 120 bpm through the processor with an open editor: one
// hit per beat lands in the column of its beat, once its audio reaches the output.
TEST_P(HitAnalysisBars, ClickTrackMarksOneColumnPerBeat)
{
    const auto meter = GetParam();
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    constexpr int samplesPerBeat = 24000;

    QN02Processor processor;
    PlayingTransport transport(120.0, meter.numerator, meter.denominator, rate);
    processor.setPlayHead(&transport);
    processor.setRateAndBufferSizeDetails(rate, blockSize);
    processor.prepareToPlay(rate, blockSize);
    processor.analysis.editorCount.store(1);
    processor.analysis.active.store(true, std::memory_order_release);

    const int barSamples = samplesPerBeat * meter.numerator * 4 / meter.denominator;
    const int total = barSamples + 2 * blockSize; // one bar, then enough to push its last column out
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
            if ((start + i) % samplesPerBeat == 0)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample(c, i, 0.8f);
        processor.processBlock(buffer, midi);
        transport.samplesPlayed += blockSize;
    }

    const auto& analysis = processor.analysis;
    EXPECT_EQ(analysis.beatsPerBar.load(), static_cast<float>(meter.hitsPerBar));
    EXPECT_EQ(analysis.columnPeriod, 48);
    EXPECT_EQ(analysis.latency, 224);

    std::vector<int> hitColumns;
    for (int i = 0; i < HitAnalysis::numColumns; ++i)
        if (analysis.readColumn(i).hitMax > 0.0f)
            hitColumns.push_back(i);

    std::vector<int> expected;
    for (int beat = 0; beat < meter.hitsPerBar; ++beat)
        expected.push_back(beat * HitAnalysis::numColumns / meter.hitsPerBar);
    EXPECT_EQ(hitColumns, expected);
    // The next bar's first click has reached the output too.
    EXPECT_EQ(analysis.framesOpened.load(), meter.hitsPerBar + 1);
    EXPECT_EQ(processor.hitCounter.load(), meter.hitsPerBar + 1);
    processor.setPlayHead(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Meters, HitAnalysisBars,
                         testing::Values(MeterCase { 4, 4, 4 }, MeterCase { 6, 8, 3 }, MeterCase { 3, 4, 3 }));

// Drives the analysis directly: no latency, so a hit flag opens its frame at once.
struct DirectAnalysis
{
    DirectAnalysis()
    {
        analysis.configure(48000.0, -32);
        analysis.active.store(true);
        analysis.updateTransport(0.0, 120.0, 4.0, false, 0);
    }

    void push(int samples, bool hitFirst, float level = 0.5f)
    {
        for (int i = 0; i < samples; ++i)
            analysis.pushSample(i, level, level, 0.0, 0.0, hitFirst && i == 0, 1.0);
    }

    HitAnalysis analysis;
};

TEST(HitAnalysis, FramesCloseAtTheNextHitOrAfterTheirLastColumn)
{
    DirectAnalysis d;
    auto& a = d.analysis;

    // A hit every 500 ms: each frame closes after 500 columns.
    for (int hit = 0; hit < 3; ++hit)
        d.push(24000, true);
    HitFrameCopy copy;
    ASSERT_TRUE(a.copyFrame(0, copy));
    EXPECT_EQ(copy.columnCount, 500);
    EXPECT_EQ(copy.sequence, 2);
    EXPECT_EQ(a.framesOpened.load(), 3);
    EXPECT_EQ(a.framesClosed.load(), 2);
    EXPECT_EQ(a.newestFrame.load(), 2);

    // A single hit in silence: 2400 columns, then it closes on its own.
    d.push(48000 * 3, true, 0.0f);
    ASSERT_TRUE(a.copyFrame(3, copy));
    EXPECT_EQ(copy.columnCount, HitFrame::maxColumns);
    EXPECT_EQ(copy.sequence % 2, 0);
    EXPECT_EQ(a.framesClosed.load(), 4);
}

TEST(HitAnalysis, TheNinthHitReusesTheFirstFrame)
{
    DirectAnalysis d;
    auto& a = d.analysis;
    for (int hit = 0; hit < 8; ++hit)
        d.push(480, true);
    EXPECT_EQ(a.frames[0].sequence.load(), 2);

    d.push(1, true);
    EXPECT_EQ(a.newestFrame.load(), 0);
    EXPECT_EQ(a.frames[0].sequence.load(), 3);
    EXPECT_EQ(a.frames[0].hitNumber.load(), 8);
    EXPECT_EQ(a.frames[0].columnCount.load(), 0);

    d.push(480, true); // the tenth hit closes it
    EXPECT_EQ(a.frames[0].sequence.load(), 4);
}

TEST(HitAnalysis, OpeningAnEditorStartsFromAnEmptyBar)
{
    DirectAnalysis d;
    auto& a = d.analysis;
    d.push(24000, true);
    d.push(24000, true);
    ASSERT_GE(a.newestColumn.load(), 0);

    const int generation = a.resetGeneration.load();
    a.active.store(false);
    a.updateTransport(0.0, 120.0, 4.0, false, 512); // closing resets, and nothing is collected
    EXPECT_FALSE(a.collecting);
    a.active.store(true);
    a.updateTransport(0.0, 120.0, 4.0, false, 512);

    EXPECT_EQ(a.resetGeneration.load(), generation + 2);
    EXPECT_EQ(a.newestColumn.load(), -1);
    EXPECT_EQ(a.newestFrame.load(), -1);
    EXPECT_EQ(a.firstValidHit.load(), a.framesOpened.load());
    for (int i = 0; i < HitAnalysis::numColumns; ++i)
        ASSERT_EQ(a.readColumn(i).outputMax, 0.0f);

    // Frames from before the reset no longer count as valid copies.
    HitFrameCopy copy;
    EXPECT_FALSE(a.copyFrame(0, copy));
}

TEST(HitAnalysis, AStoppedTransportStillMovesAtTheHostTempo)
{
    HitAnalysis a;
    a.configure(48000.0, 192);
    a.active.store(true);
    a.updateTransport(std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0, false, 24000);
    EXPECT_DOUBLE_EQ(a.beatsPerSample, 2.0 / 48000.0); // 120 bpm when the host gives none
    EXPECT_DOUBLE_EQ(a.barBeats, 4.0);
    a.updateTransport(0.0, 90.0, 3.0, false, 24000);
    EXPECT_DOUBLE_EQ(a.blockStartBeat, 1.0); // where the previous block left off
    EXPECT_DOUBLE_EQ(a.nextBlockBeat, 1.75);
}

// A broken transport (an absurd tempo at the far end of the number range) carries the beat
// past the largest double; every sample must still land in a column of the bar.
TEST(HitAnalysis, AnOverflowingBeatStillLandsInTheBar)
{
    constexpr int blockSize = 512;
    const double farEnd = std::numeric_limits<double>::max();

    for (const double position : { farEnd, -farEnd })
    {
        HitAnalysis a;
        a.configure(48000.0, 192);
        a.active.store(true);
        a.updateTransport(position, 1.0e300, 4.0, true, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            a.pushSample(i, 0.5, 0.5, 0.0, 0.0, false, 0.0);
            ASSERT_GE(a.currentColumn, 0) << position << " sample " << i;
            ASSERT_LT(a.currentColumn, HitAnalysis::numColumns) << position << " sample " << i;
        }
    }
}

TEST(HitAnalysis, ConfigurationGuardsTheSampleRate)
{
    struct Case
    {
        double rate;
        double used;
        int columnPeriod;
    };
    const Case cases[] = { { std::numeric_limits<double>::quiet_NaN(), 48000.0, 48 },
                           { std::numeric_limits<double>::infinity(), 48000.0, 48 },
                           { 1000.0, 8000.0, 8 },
                           { 44100.0, 44100.0, 44 },
                           { 1.0e7, 768000.0, 768 } };
    for (const auto& c : cases)
    {
        HitAnalysis a;
        a.configure(c.rate, 1536);
        EXPECT_EQ(a.sampleRate, c.used) << c.rate;
        EXPECT_EQ(a.columnPeriod, c.columnPeriod) << c.rate;
        EXPECT_EQ(a.latency, 1568);
        EXPECT_EQ(a.alignDelay, 1568);
        EXPECT_EQ(a.gainDelay, 32);
    }
}

TEST(HitAnalysis, ReaderNeverAcceptsATornFrame)
{
    std::string failure;
    EXPECT_GT(korvale::test::stressHitAnalysis(4000, failure), 0);
    EXPECT_EQ(failure, "");
}
} // namespace
