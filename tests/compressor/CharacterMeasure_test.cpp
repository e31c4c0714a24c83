// The character view's measurement, driven with made-up level records and
// captures, and the reading side of the engine's level history.
#include "compressor/CompressorEngine.h"
#include "compressor/editor/CharacterMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
AnalysisRecord record(int index, double cleanMeanSquare, double differenceMeanSquare = 0.0, int generation = 1)
{
    AnalysisRecord r;
    r.recordIndex = index;
    r.resetGeneration = generation;
    r.cleanMeanSquare = cleanMeanSquare;
    r.differenceMeanSquare = differenceMeanSquare;
    r.allBypassed = false;
    return r;
}

// Feeds records one tick at a time, with no capture waiting.
struct Feeder
{
    CharacterMeasure measure;
    int fetches = 0;

    void tick(const std::vector<AnalysisRecord>& records, float dt = 1.0f / 30.0f, bool bypassed = false,
              int newest = -1)
    {
        if (newest < 0)
            newest = records.empty() ? measure.lastRecordIndex : records.back().recordIndex;
        measure.tick(dt, bypassed, records.data(), static_cast<int>(records.size()), newest,
                     [this](CharacterSnapshot&) {
                         ++fetches;
                         return false;
                     });
    }

    // count records from index first, one per tick.
    void feed(int first, int count, double clean, double difference = 0.0, int generation = 1)
    {
        for (int i = 0; i < count; ++i)
            tick({ record(first + i, clean, difference, generation) });
    }

    std::string readout() const
    {
        const char* state = measure.amountStateText();
        return state != nullptr ? state : std::to_string(measure.amountPercent()) + " %";
    }
};

TEST(CharacterMeasure, SilenceReadsNoSignalAfterFifteenRecords)
{
    Feeder f;
    f.feed(1, 10, 0.1, 0.001);
    EXPECT_TRUE(f.measure.hasSignal);
    f.feed(11, 14, 0.0);
    EXPECT_TRUE(f.measure.hasSignal) << "14 silent records";
    f.feed(25, 1, 0.0);
    EXPECT_EQ(f.readout(), "NO SIGNAL");
    EXPECT_EQ(f.measure.barFraction(), 0.0f);
}

TEST(CharacterMeasure, NoDifferenceStaysClean)
{
    Feeder f;
    f.feed(1, 40, 0.2, 0.0);
    EXPECT_EQ(f.measure.amountDb, -60.0f);
    EXPECT_EQ(f.readout(), "CLEAN");
    EXPECT_EQ(f.measure.barFraction(), 0.0f);
}

// The readout holds "CLEAN" until the amount rises above -57 dB and returns to
// it only at -59.5 dB or below; the bar follows the amount without the hold.
TEST(CharacterMeasure, AmountFloorHasHysteresis)
{
    Feeder f;
    f.feed(1, 5, 1.0, 1.0e-3);
    struct Step
    {
        double amountDb;
        const char* readout;
    };
    const Step steps[] = { { -59.6, "CLEAN" }, { -58.0, "CLEAN" }, { -57.0, "CLEAN" }, { -56.9, "5 %" },
                           { -59.4, "1 %" },   { -59.5, "CLEAN" }, { -30.0, "50 %" },  { 20.0, "120 %" } };
    int index = 6;
    for (const auto& s : steps)
    {
        // Steady records at the current energies leave the smoothing where it is.
        const double difference = std::pow(10.0, s.amountDb / 10.0);
        f.measure.cleanEnergy = 1.0;
        f.measure.differenceEnergy = difference;
        f.tick({ record(index++, 1.0, difference) }, 0.125f);
        EXPECT_EQ(f.readout(), s.readout) << s.amountDb;
        EXPECT_NEAR(f.measure.barFraction(), std::clamp((std::min(s.amountDb, 12.0) + 60.0) / 60.0, 0.0, 1.0), 1e-5);
    }
}

TEST(CharacterMeasure, ShownAmountHoldsForAnEighthOfASecond)
{
    Feeder f;
    f.feed(1, 3, 1.0, 1.0, 1);
    f.measure.amountTimer = 0.0f;
    f.measure.cleanEnergy = f.measure.differenceEnergy = 1.0;
    const float shown = f.measure.amountShownDb;
    f.tick({ record(4, 1.0, 0.01) }, 0.1f);
    EXPECT_LT(f.measure.amountDb, 0.0f);
    EXPECT_NE(f.measure.amountDb, shown);
    EXPECT_EQ(f.measure.amountShownDb, shown) << "held";
    f.tick({ record(5, 1.0, 0.01) }, 0.03f);
    EXPECT_EQ(f.measure.amountShownDb, f.measure.amountDb);
}

// A new generation, a gap in the record numbers and a record more than 200
// behind the engine's newest each break the history: the smoothing starts again
// from one record.
TEST(CharacterMeasure, DiscontinuitiesRestartTheMeasure)
{
    const double a = 1.0 - std::exp(-1.0 / 12.0);
    struct Case
    {
        const char* name;
        std::vector<AnalysisRecord> next;
        int newest;
        bool restarted;
        int lastIndex;
    };
    const Case cases[] = {
        { "next record", { record(41, 0.5) }, 41, false, 41 },
        { "new generation", { record(41, 0.5, 0.0, 2) }, 41, true, 41 },
        { "gap", { record(43, 0.5) }, 43, true, 43 },
        { "stale records skipped, then a gap", { record(41, 0.5), record(42, 0.5), record(300, 0.5) }, 300, true, 300 },
        { "201 behind is stale", { record(41, 0.5) }, 242, false, 40 },
        { "200 behind is taken", { record(41, 0.5) }, 241, false, 41 },
    };
    for (const auto& c : cases)
    {
        Feeder f;
        f.feed(1, 40, 1.0);
        const double before = f.measure.cleanEnergy;
        f.tick(c.next, 1.0f / 30.0f, false, c.newest);
        const double restartedEnergy = 0.5 * a;
        const double continued = before + (0.5 - before) * a;
        if (c.lastIndex == 40)
            EXPECT_EQ(f.measure.cleanEnergy, before) << c.name;
        else
            EXPECT_NEAR(f.measure.cleanEnergy, c.restarted ? restartedEnergy : continued, 1e-12) << c.name;
        EXPECT_EQ(f.measure.lastRecordIndex, c.lastIndex) << c.name;
    }
}

TEST(CharacterMeasure, BypassResetsAndTakesNoCapture)
{
    Feeder f;
    f.feed(1, 20, 0.5, 0.05);
    const int fetches = f.fetches;
    f.tick({ record(21, 0.5, 0.05) }, 0.03f, true);
    EXPECT_EQ(f.readout(), "BYPASSED");
    EXPECT_EQ(f.measure.barFraction(), 0.0f);
    EXPECT_EQ(f.measure.cleanEnergy, 0.0);
    EXPECT_FALSE(f.measure.hasWave);
    EXPECT_EQ(f.fetches, fetches);
    f.tick({ record(22, 0.5, 0.05) }, 0.03f, false);
    EXPECT_EQ(f.measure.lastRecordIndex, 22);
    EXPECT_TRUE(f.measure.hasSignal);
    EXPECT_EQ(f.fetches, fetches + 1);
}

// A capture sets the wave scale and the visibility of the difference; the
// caption tells a free-running capture from a triggered one; the highlighted
// input range covers only the capture's own samples, not the older ones behind
// them in the buffer.
TEST(CharacterMeasure, CapturesSetScaleDifferenceCaptionAndRange)
{
    Feeder f;
    f.feed(1, 5, 0.1, 0.001);
    auto takeCapture = [&f](int length, bool triggered, float peak, float difference) {
        f.measure.tick(0.25f, false, nullptr, 0, f.measure.lastRecordIndex, [&](CharacterSnapshot& s) {
            std::fill(s.clean.begin(), s.clean.end(),
                      -0.9f); // older captures behind this one
            for (int i = 0; i < length; ++i)
            {
                s.clean[static_cast<size_t>(i)] = i == 0 ? peak : 0.1f;
                s.coloured[static_cast<size_t>(i)] = s.clean[static_cast<size_t>(i)] + (i == 1 ? difference : 0.0f);
            }
            s.length = length;
            s.triggered = triggered;
            return true;
        });
    };
    takeCapture(960, false, 0.5f, 0.0f);
    EXPECT_TRUE(f.measure.hasWave);
    EXPECT_EQ(f.measure.waveScale, 0.5f);
    EXPECT_EQ(f.measure.waveDifference, 0.0f);
    EXPECT_STREQ(f.measure.waveCaption(), "LAST 20 ms");
    float lowest = 0.0f, highest = 0.0f;
    f.measure.cleanRange(lowest, highest);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 0.5f);

    takeCapture(96, true, 0.25f,
                0.01f); // a difference of 4 % of the peak: fully visible
    EXPECT_STREQ(f.measure.waveCaption(), "WAVE");
    EXPECT_NEAR(f.measure.waveDifference, 1.0f - std::exp(-2.5f), 1e-5);
    EXPECT_NEAR(f.measure.waveScale, 0.5f + (0.25f - 0.5f) * (1.0f - std::exp(-0.25f / 0.08f)), 1e-6);

    takeCapture(1, false, 0.5f, 0.0f);
    EXPECT_FALSE(f.measure.hasWave);
    EXPECT_STREQ(f.measure.waveCaption(), "WAVE");
}

TEST(CharacterMeasure, ShapeFollowsDriveAndWarmth)
{
    struct Case
    {
        double drive, warmth, x, expected;
    };
    const double g = std::pow(10.0, 0.6); // 12 dB of drive gain at drive 100
    const double b = std::tanh(0.3);
    const Case cases[] = {
        { 0.0, 100.0, 0.7, 0.7 },
        { 100.0, 0.0, 0.5, std::tanh(g * 0.5) / g },
        { 100.0, 100.0, -0.5, (std::tanh(-g * 0.5 + 0.3) - b) / ((1.0 - b * b) * g) },
        { 50.0, 0.0, 1.0,
          1.0
              + (std::tanh(std::pow(10.0, 0.6 * std::pow(0.5, 1.5))) / std::pow(10.0, 0.6 * std::pow(0.5, 1.5)) - 1.0)
                    * 0.5 },
        { 100.0, 50.0, 0.0, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(characterShape(c.drive, c.warmth, c.x), c.expected, 1e-12)
            << c.drive << " " << c.warmth << " " << c.x;
}

// The reader takes records in order from where it stopped, at most as many as
// asked, and across the counters' wrap.
TEST(HistoryReader, TakesWaitingRecordsInOrderUpToTheLimit)
{
    struct Case
    {
        std::uint32_t read, written;
        int limit, expected;
    };
    const Case cases[] = { { 0, 0, 512, 0 },
                           { 0, 512, 512, 512 },
                           { 300, 700, 512, 400 },
                           { 300, 700, 128, 128 },
                           { 0xffffff00u, 0x2cu, 512, 300 } };
    for (const auto& c : cases)
    {
        auto engine = std::make_unique<CompressorEngine>();
        for (std::uint32_t n = c.read; n != c.written; ++n)
            engine->history[n % CompressorEngine::historySize].recordIndex = static_cast<int>(n);
        engine->historyReadCount = c.read;
        engine->historyWriteCount = c.written;
        std::vector<AnalysisRecord> out(CompressorEngine::historySize);
        ASSERT_EQ(takeHistoryRecords(*engine, out.data(), c.limit), c.expected);
        for (int i = 0; i < c.expected; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)].recordIndex,
                      static_cast<int>(c.read + static_cast<std::uint32_t>(i)));
        EXPECT_EQ(engine->historyReadCount.load(), c.read + static_cast<std::uint32_t>(c.expected));
        discardHistoryRecords(*engine);
        EXPECT_EQ(engine->historyReadCount.load(), c.written);
    }
}
} // namespace
