// The editor's copies of the hit analysis, the repaint decision they feed and the screen's
// numbers, against a HitAnalysis driven by hand.
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/editor/QN02HitDisplayCopy.h"
#include "transient-shaper/editor/QN02ScreenMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct DrivenAnalysis
{
    DrivenAnalysis()
    {
        analysis.active.store(true);
        analysis.configure(48000.0, 0);
        analysis.updateTransport(0.0, 120.0, 4.0, true, 512);
    }
    // n samples at level, the first one a hit when asked.
    void push(int n, float level, bool hitFirst)
    {
        for (int i = 0; i < n; ++i)
            analysis.pushSample(position++, level, level, -3.0, level, hitFirst && i == 0, 1.0);
    }
    HitAnalysis analysis;
    int position = 0;
};
} // namespace

TEST(QN02HitDisplay, FramesShowWhileWrittenGrowAndTurnValidWhenClosed)
{
    DrivenAnalysis d;
    QN02HitDisplayCopy copy;
    d.push(4800, 0.5f, true);
    copy.copyColumns(d.analysis);
    copy.copyFrames(d.analysis);
    ASSERT_EQ(copy.framesHeld, 1);
    EXPECT_FALSE(copy.frameValid(0));
    const int first = copy.frame(0).columnCount;
    EXPECT_GT(first, 0);
    EXPECT_GE(copy.newestColumn, 0);

    d.push(4800, 0.5f, false);
    copy.copyFrames(d.analysis); // the open frame is copied again each tick
    EXPECT_GT(copy.frame(0).columnCount, first);

    d.push(480, 0.5f, true); // a new hit closes the first frame
    copy.copyFrames(d.analysis);
    ASSERT_EQ(copy.framesHeld, 2);
    EXPECT_TRUE(copy.frameValid(1));
}

TEST(QN02HitDisplay, FailedOrEmptyCopiesKeepWhatIsHeldAndAResetDropsIt)
{
    DrivenAnalysis d;
    QN02HitDisplayCopy copy;
    d.push(4800, 0.5f, true);
    copy.copyFrames(d.analysis);
    ASSERT_EQ(copy.framesHeld, 1);
    const auto held = copy.frame(0).outputMax[10];
    const int count = copy.frame(0).columnCount;

    // Every copy now fails (the hits predate the valid ones), while the frame keeps growing.
    d.analysis.firstValidHit.store(std::numeric_limits<int>::max());
    d.push(4800, 0.9f, false);
    copy.copyFrames(d.analysis);
    ASSERT_EQ(copy.framesHeld, 1);
    EXPECT_EQ(copy.frame(0).columnCount, count);
    EXPECT_EQ(copy.frame(0).outputMax[10], held);

    d.analysis.reset();
    EXPECT_TRUE(copy.followReset(d.analysis));
    EXPECT_EQ(copy.framesHeld, 0);
    EXPECT_EQ(copy.newestColumn, -1);
    EXPECT_FALSE(copy.followReset(d.analysis));
}

TEST(QN02HitDisplay, RepaintDecision)
{
    const juce::Rectangle<int> bezel { 399, 19, 357, 178 };
    const auto plot = qn02::screen::plotArea;
    struct Case
    {
        const char* name;
        int page;
        int lastColumn, newestColumn;
        bool playing, signalNow, signalBefore, screenChanged, activity;
        std::vector<juce::Rectangle<int>> expected;
        int framesOpened = 0;         // frames the analysis opened, as last copied (0 at the last plot repaint)
        int frameCountAtLastPlot = 0; // the newest frame's column count then (none is held now)
    };
    const std::vector<Case> cases {
        { "stopped, nothing changed", 0, 10, 10, false, false, false, false, false, {} },
        { "playing silence", 0, 10, 20, true, false, false, false, false, { { 451, 49, 10, 116 } } },
        { "playing silence, wrapped",
          2,
          590,
          5,
          true,
          false,
          false,
          false,
          false,
          { { 724, 49, 9, 116 }, { 446, 49, 8, 116 } } },
        { "stopped silence moves nothing", 0, 10, 20, false, false, false, false, false, {} },
        // TRANSIENTS shows only the bar: the strip written, wide enough for the hit markers;
        // DETECT counts the hits too, and a wrap changes the shade of every column ahead.
        { "signal", 0, 10, 20, true, true, false, false, false, { { 448, 49, 16, 116 } } },
        { "signal, stopped", 0, 10, 20, false, true, false, false, false, { { 448, 49, 16, 116 } } },
        { "signal just ended", 0, 10, 20, true, false, true, false, false, { { 448, 49, 16, 116 } } },
        { "signal on DETECT", 2, 10, 20, true, true, false, false, false, { plot } },
        { "signal just ended on DETECT", 2, 10, 20, true, false, true, false, false, { plot } },
        { "signal, wrapped", 0, 590, 5, true, true, false, false, false, { plot } },
        { "shape page ignores columns", 1, 10, 20, true, true, true, false, false, {} },
        { "activity lamp", 1, 10, 10, false, false, false, false, true, { plot } },
        { "parameter, page or switch", 3, 10, 20, true, true, true, true, false, { bezel } },
        { "a new frame", 1, 10, 10, false, false, false, false, false, { plot }, 1 },
        { "a new frame on a bar page", 0, 10, 10, true, false, false, false, false, { plot }, 1 },
        { "frames dropped", 1, 10, 10, false, false, false, false, false, { plot }, 0, 40 },
        { "frames page, same frames", 3, 10, 20, true, true, true, false, false, {}, 0, 0 },
    };
    for (const auto& c : cases)
    {
        QN02HitDisplayCopy copy;
        copy.plotRepaintKey = { 0, 0 };
        copy.plotFrameCountKey = c.frameCountAtLastPlot;
        copy.framesOpenedSeen = c.framesOpened;
        copy.lastWriteColumn = c.lastColumn;
        copy.lastColumnsHadSignal = c.signalBefore;
        copy.newestColumn = c.newestColumn;
        if (c.signalNow)
            copy.columns[static_cast<std::size_t>(c.newestColumn)].outputMax = 0.5f;
        const bool barPage = c.page == 0 || c.page == 2;
        const auto r = copy.repaintAreas({ barPage, ! barPage, c.screenChanged, c.playing, c.activity, c.page == 0 });
        EXPECT_EQ(std::vector<juce::Rectangle<int>>(r.begin(), r.end()), c.expected) << c.name;
    }
}

TEST(QN02ScreenMath, GainAndLevelScales)
{
    using namespace qn02::screen;
    const struct
    {
        float gain, norm;
    } gains[] = { { 20.0f, 1.0f }, { 6.0f, 0.5f }, { 0.0f, 0.0f }, { -12.0f, -0.5f }, { -30.0f, -1.0f } };
    for (const auto& c : gains)
        EXPECT_FLOAT_EQ(gainNorm(c.gain), c.norm) << c.gain;
    EXPECT_FLOAT_EQ(decibels(0.0f), -100.0f);
    EXPECT_FLOAT_EQ(decibels(std::numeric_limits<float>::quiet_NaN()), -100.0f);
    EXPECT_FLOAT_EQ(unit(-15.0f, 30.0f), 0.5f);
    EXPECT_FLOAT_EQ(unit(6.0f, 30.0f), 1.0f);
}

TEST(QN02ScreenMath, TargetWeightsAtRegionEdges)
{
    qn02::screen::ShapeParameters p;
    p.contour = 0.0f; // c = 0.5: handover 12 ms wide at most
    p.strikeTime = 20.0f;
    p.bodyTime = 100.0f;
    p.tailTime = 200.0f;
    const struct
    {
        float t, strike, body, tail;
    } cases[] = {
        { 0.0f, 1.0f, 0.0f, 0.0f },    // inside the strike
        { 20.0f, 0.5f, 0.5f, 0.0f },   // strike to body, half way
        { 60.0f, 0.0f, 1.0f, 0.0f },   // inside the body
        { 120.0f, 0.0f, 0.5f, 0.5f },  // body to tail, half way
        { 200.0f, 0.0f, 0.0f, 1.0f },  // inside the tail
        { 1000.0f, 0.0f, 0.0f, 0.0f }, // after the tail's fade
    };
    for (const auto& c : cases)
    {
        const auto w = qn02::screen::targetWeightsAt(p, c.t);
        EXPECT_NEAR(w[0], c.strike, 1e-4f) << c.t;
        EXPECT_NEAR(w[1], c.body, 1e-4f) << c.t;
        EXPECT_NEAR(w[2], c.tail, 1e-4f) << c.t;
    }
}

TEST(QN02ScreenMath, SmoothHitTraceOfAnImpulse)
{
    std::vector<float> values(200, 0.0f);
    values[0] = 1.0f;
    const auto out = qn02::screen::smoothHitTrace(values.data(), 200);
    ASSERT_EQ(out.size(), 200u);
    // Away from the impulse the held maximum is the decaying hold, e^(-0.025 i), and the
    // output its moving mean: over 2 samples at 8, over 16 from 120 on.
    auto hold = [](int i) { return std::exp(-0.025f * static_cast<float>(i)); };
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[8], (hold(7) + hold(8)) / 2.0f, 1e-5f);
    float mean = 0.0f;
    for (int i = 135; i <= 150; ++i)
        mean += hold(i) / 16.0f;
    EXPECT_NEAR(out[150], mean, 1e-5f);
}

// The columns are copied again after any store, even one that leaves the newest column where
// it was (the bar jumped away and back between two ticks), and not while nothing was stored.
TEST(QN02HitDisplay, ColumnsFollowEveryStoreAndStayPutWithout)
{
    DrivenAnalysis d;
    QN02HitDisplayCopy copy;
    constexpr int samplesPerColumn = 160; // 120 bpm, 4/4, 600 columns, 48 kHz
    const auto at = [&](int column, float level) {
        d.analysis.pushSample(column * samplesPerColumn + samplesPerColumn / 2, level, level, -3.0, level, false, 1.0);
    };
    at(10, 0.25f);
    at(20, 0.25f); // column 10 stored
    copy.copyColumns(d.analysis);
    ASSERT_EQ(copy.newestColumn, 10);
    EXPECT_FLOAT_EQ(copy.columns[10].outputMax, 0.25f);

    copy.columns[300].outputMax = 0.75f; // a mark a copy would overwrite
    copy.copyColumns(d.analysis);
    EXPECT_FLOAT_EQ(copy.columns[300].outputMax, 0.75f) << "copied though nothing was stored";

    at(10, 0.5f); // column 20 stored
    at(11, 0.5f); // column 10 stored again: the newest column is 10 as before
    copy.copyColumns(d.analysis);
    ASSERT_EQ(copy.newestColumn, 10);
    EXPECT_FLOAT_EQ(copy.columns[20].outputMax, 0.25f);
    EXPECT_FLOAT_EQ(copy.columns[10].outputMax, 0.5f);
    EXPECT_FLOAT_EQ(copy.columns[300].outputMax, 0.0f);

    d.analysis.reset(); // clears every column
    ASSERT_TRUE(copy.followReset(d.analysis));
    copy.copyColumns(d.analysis);
    EXPECT_FLOAT_EQ(copy.columns[10].outputMax, 0.0f);
}
