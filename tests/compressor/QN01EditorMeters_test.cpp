// The QN-01 editor's timer driving the meters (with its clocks replaced, no sleeps), the
// areas it repaints, and what the painter then shows.
#include "QN01MeterDriver.h"

#include "support/HostBlocks.h"

#include "ui/knobs/BodyCache.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace qn01::test
{
TEST_F(OnDisplay, VuNeedleFollowsTheRmsByExchangeAndRepaintsOnlyWhereItMoved)
{
    MeterDriver meters(ed(), *processor);
    const auto g = QN01Editor::getVuGeometry();
    const float reference = processor->vuReference.load();
    const float referenceRms = std::pow(10.0f, reference / 20.0f);

    // A steady level at the reference: the one-pole reaches 0 VU and the sums are taken each tick.
    double meanSquare = 0.0;
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 120; ++i)
    {
        processor->rmsSumOfSquares = 480.0 * referenceRms * referenceRms;
        processor->rmsSampleCount = 480;
        meters.repaints.clear();
        const float before = ed().getVuNeedleAngle();
        meters.tick();
        meanSquare += (1.0 - std::exp(-dt / 0.077)) * (referenceRms * referenceRms - meanSquare);
        EXPECT_EQ(processor->rmsSampleCount.load(), 0);
        EXPECT_EQ(processor->rmsSumOfSquares.load(), 0.0);
        ASSERT_NEAR(ed().getVuNeedleAngle(),
                    qn01::vu::needleAngle(g, static_cast<float>(std::sqrt(meanSquare)), reference), 1.0e-4f)
            << i;
        if (i == 0) // the first move repaints the union of the old and the new needle's stubs
        {
            EXPECT_TRUE(meters.repainted(qn01::vu::needleFaceBounds(g, ed().getVuNeedleAngle())
                                             .getUnion(qn01::vu::needleFaceBounds(g, before))
                                             .expanded(1)));
        }
    }
    EXPECT_NEAR(ed().getVuNeedleAngle(), qn01::vu::angleForDb(g, 0.0f), 1.0e-3f);

    // Silence: the needle falls back to rest and stays; a resting needle repaints nothing.
    for (int i = 0; i < 120; ++i)
        meters.tick();
    EXPECT_NEAR(ed().getVuNeedleAngle(), qn01::vu::needleAngle(g, 0.0f, reference), 1.0e-4f);
    meters.repaints.clear();
    meters.slowTick();
    EXPECT_TRUE(std::none_of(meters.repaints.begin(), meters.repaints.end(),
                             [&g](auto r) { return r.intersects(qn01::vu::faceBounds(g)); }));
}

// A host delivers its blocks at their own pace, often longer than a 60 Hz tick. A sine whose
// RMS is the VU reference, in blocks of each size at real-time spacing: after a second the
// needle reads 0 VU within 0.1 dB and stands still within 0.05 dB from tick to tick, and the
// key level above the threshold keeps its value and its lamp; once the blocks stop, the needle
// falls to rest and the key reads silent.
TEST_F(OnDisplay, VuNeedleReadsTheLawAtEveryHostBlockSize)
{
    constexpr double sampleRate = 48000.0;
    constexpr double tickMs = 1000.0 / 60.0;
    const auto g = QN01Editor::getVuGeometry();
    const float reference = processor->vuReference.load();
    const double amplitude = std::sqrt(2.0) * std::pow(10.0, reference / 20.0);
    const float zeroVu = qn01::vu::angleForDb(g, 0.0f);
    const float lowest = qn01::vu::angleForDb(g, -0.1f), highest = qn01::vu::angleForDb(g, 0.1f);
    const float stillWithin = qn01::vu::angleForDb(g, 0.05f) - zeroVu;
    const float rest = qn01::vu::needleAngle(g, 0.0f, reference);

    for (const int blockSize : { 64, 512, 1024, 2048, 4096 })
    {
        SCOPED_TRACE(testing::Message() << blockSize << "-sample blocks");
        open();
        ed().stopTimer();
        double nowMs = 0.0;
        ed().clocks.hiResMilliseconds = [&nowMs] { return 5000.0 + nowMs; };
        ed().clocks.milliseconds = [&nowMs] { return static_cast<juce::uint32>(100000.0 + nowMs); };
        processor->rmsSumOfSquares = 0.0;
        processor->rmsSampleCount = 0;
        korvale::test::setPlain(*processor, "threshold", -20.0f);

        // A 750 Hz sine: 64 samples a period, so every block holds whole periods.
        const double blockMs = 1000.0 * blockSize / sampleRate;
        long long samplesSent = 0;
        const auto deliverBlocksUpTo = [&](double ms) {
            for (; 1000.0 * static_cast<double>(samplesSent + blockSize) / sampleRate <= ms; samplesSent += blockSize)
            {
                double sum = 0.0;
                for (int i = 0; i < blockSize; ++i)
                {
                    const double x = amplitude
                                     * std::sin(2.0 * juce::MathConstants<double>::pi
                                                * static_cast<double>((samplesSent + i) % 64) / 64.0);
                    sum += x * x;
                }
                processor->rmsSumOfSquares = processor->rmsSumOfSquares.load() + sum;
                processor->rmsSampleCount += blockSize;
                processor->lastBlockTimeMs = static_cast<juce::uint32>(100000.0 + ms);
                processor->lastBlockDurationMs = static_cast<juce::uint32>(std::ceil(blockMs));
                processor->keyPeakDb = -12.0f;
            }
        };

        float previous = ed().getVuNeedleAngle();
        for (int tick = 1; tick <= 120; ++tick)
        {
            nowMs = tick * tickMs;
            deliverBlocksUpTo(nowMs);
            ed().timerCallback();
            const float angle = ed().getVuNeedleAngle();
            if (tick > 60)
            {
                ASSERT_TRUE(angle >= lowest && angle <= highest)
                    << "tick " << tick << ": " << angle << " outside " << lowest << ".." << highest;
                ASSERT_LT(std::abs(angle - previous), stillWithin) << "tick " << tick;
                ASSERT_EQ(ed().getKeyLevelDb(), -12.0f) << "tick " << tick;
                ASSERT_EQ(ed().getKeyLamp(), 1.0f) << "tick " << tick;
            }
            previous = angle;
        }

        // The blocks stop: the needle leaves 0 VU and comes to rest.
        for (int tick = 121; tick <= 240; ++tick)
        {
            nowMs = tick * tickMs;
            ed().timerCallback();
        }
        EXPECT_NEAR(ed().getVuNeedleAngle(), rest, 1.0e-4f);
        EXPECT_EQ(ed().getKeyLevelDb(), -240.0f);
    }
}

// The LED meters at the host's pace: a steady sine whose peak sits just above the -6 dB
// segment, in blocks of each size at real-time spacing against 60 Hz ticks. After a second the
// meters read the same from tick to tick and the same as with 64-sample blocks; a pass that no
// block reached is no fall towards silence. Once the blocks stop the meters keep their reading
// while the stream is fresh, then fall to rest.
TEST_F(OnDisplay, LedMetersHoldSteadyAtEveryHostBlockSize)
{
    constexpr double tickMs = 1000.0 / 60.0;
    constexpr juce::uint32 counterAtZero = 100000;
    struct Host
    {
        double sampleRate;
        int blockSize;
    };
    // 64-sample blocks first: every pass receives some, so theirs is the reading to match.
    const Host hosts[] = { { 48000.0, 64 },   { 48000.0, 512 },  { 48000.0, 1024 }, { 48000.0, 2048 },
                           { 48000.0, 4096 }, { 44100.0, 1024 }, { 44100.0, 2048 }, { 44100.0, 4096 } };
    const auto readingOf = [this] { return std::make_pair(ed().follow.inMeter, ed().follow.outMeter); };
    const auto same = [](const qn01::LedMeterPair& a, const qn01::LedMeterPair& b) {
        return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
            return x.level == y.level && x.peakHold == y.peakHold && x.holdSeconds == y.holdSeconds
                   && x.clipSeconds == y.clipSeconds;
        });
    };
    std::optional<std::pair<qn01::LedMeterPair, qn01::LedMeterPair>> shortBlockReading;

    for (const auto& host : hosts)
    {
        SCOPED_TRACE(testing::Message() << host.blockSize << "-sample blocks at " << host.sampleRate << " Hz");
        open();
        ed().stopTimer();
        double nowMs = 0.0;
        ed().clocks.hiResMilliseconds = [&nowMs] { return 5000.0 + nowMs; };
        ed().clocks.milliseconds = [&nowMs] { return counterAtZero + static_cast<juce::uint32>(nowMs); };
        korvale::test::HostBlocks<QN01Processor> blocks { *processor, host.sampleRate, host.blockSize,
                                                          std::pow(10.0f, -5.9f / 20.0f), counterAtZero };

        auto previous = readingOf();
        for (int tick = 1; tick <= 120; ++tick)
        {
            nowMs = tick * tickMs;
            blocks.deliverUpTo(nowMs);
            ed().timerCallback();
            const auto reading = readingOf();
            if (tick > 60)
            {
                ASSERT_TRUE(same(reading.first, previous.first) && same(reading.second, previous.second))
                    << "tick " << tick << ": IN left " << previous.first[0].level << " -> " << reading.first[0].level;
                if (! shortBlockReading)
                    shortBlockReading = reading;
                ASSERT_TRUE(same(reading.first, shortBlockReading->first)
                            && same(reading.second, shortBlockReading->second))
                    << "tick " << tick << ": IN left " << reading.first[0].level << ", with short blocks "
                    << shortBlockReading->first[0].level;
            }
            previous = reading;
        }
        EXPECT_EQ(ed().follow.inSegments.channels[0].litSegments, 13); // up to the -6 dB segment

        // The blocks stop: the reading stays while the stream is fresh, then falls to rest.
        int heldTicks = 0;
        for (int tick = 121; tick <= 540; ++tick)
        {
            nowMs = tick * tickMs;
            ed().timerCallback();
            if (blocks.freshAt(nowMs))
            {
                ASSERT_TRUE(same(ed().follow.inMeter, shortBlockReading->first)) << "tick " << tick;
                ++heldTicks;
            }
        }
        EXPECT_GT(heldTicks, 0) << "no tick came while the stream was fresh";
        EXPECT_TRUE(same(ed().follow.inMeter, {}) && same(ed().follow.outMeter, {}));
        EXPECT_EQ(ed().follow.inSegments, qn01::silentLedMeterSegments());
    }
}

TEST_F(OnDisplay, GainReductionRisesAtOnceFallsSmoothlyAndGoesStaleEverySecondTick)
{
    MeterDriver meters(ed(), *processor);
    struct Step
    {
        float gainReduction;
        bool stale; // no block for more than max(250, 3 x 10) ms
        float displayed;
    };
    const Step steps[] = {
        { 10.0f, false, 10.0f }, { 0.0f, false, 7.6f },  { 0.0f, false, 5.776f },
        { 8.0f, false, 8.0f },   { 20.0f, true, 6.08f }, { 20.0f, false, 20.0f },
    };
    for (const auto& step : steps)
    {
        meters.feedBlock(step.gainReduction);
        if (step.stale)
            meters.counterMs += 300;
        const float before = ed().getDisplayedGainReduction();
        meters.tick(); // the odd tick moves only the needle
        EXPECT_EQ(ed().getDisplayedGainReduction(), before);
        meters.tick();
        EXPECT_NEAR(ed().getDisplayedGainReduction(), step.displayed, 1.0e-4f) << step.gainReduction;
    }
}

TEST_F(OnDisplay, TimerRepaintsOnlyWhatChangedPerPage)
{
    MeterDriver meters(ed(), *processor);
    const auto bar = QN01Editor::getGrBarBounds(), number = QN01Editor::getGrValueBounds();
    // From 0 to 10 dB the bar lights its first ten segments and repaints only those.
    const auto tenSegments = qn01::vu::gainReductionSegmentsBounds(QN01Editor::getVuGeometry(), 0, 10);
    const auto screen = ScreenLayout::bezel.expanded(4);
    const auto inMeter = qn01::ledMeterRepaintArea(qn01::LedMeterSide::input);
    const auto outMeter = qn01::ledMeterRepaintArea(qn01::LedMeterSide::output);
    // A meter repaints only within its segments' area, and only the segments that changed.
    const auto meterRepainted = [&](juce::Rectangle<int> meter) {
        return std::any_of(meters.repaints.begin(), meters.repaints.end(),
                           [meter](auto r) { return meter.contains(r) && r != meter; });
    };
    const auto meterTouched = [&](juce::Rectangle<int> meter) {
        return std::any_of(meters.repaints.begin(), meters.repaints.end(),
                           [meter](auto r) { return r.intersects(meter); });
    };
    struct Case
    {
        int page;
        float fromGainReduction, gainReduction, inPeak, outPeak;
        std::vector<juce::Rectangle<int>> expected, absent;
        std::vector<juce::Rectangle<int>> metersRepainted, metersUntouched;
    };
    const Case cases[] = {
        { 0, 0.0f, 10.0f, 0.0f, 0.0f, { tenSegments, number }, { bar, screen }, {}, { inMeter, outMeter } },
        { 0, 10.0f, 10.0f, 0.0f, 0.0f, {}, { bar, number, screen }, {}, {} },            // nothing changed
        { 0, 10.0f, 10.0f, 0.5f, 0.0f, {}, { bar, number }, { inMeter }, { outMeter } }, // IN only
        { 0, 10.0f, 10.0f, 0.0f, 1.0f, {}, { bar, number }, { outMeter }, {} },
        // Pages 1-2: the whole screen, when the reading changed; the same reading again draws
        // the same picture and repaints nothing of it.
        { 1, 8.0f, 10.0f, 0.0f, 0.0f, { screen }, { bar, number }, {}, {} },
        { 2, 8.0f, 10.0f, 0.0f, 0.0f, { screen }, { bar, number }, {}, {} },
        { 1, 10.0f, 10.0f, 0.0f, 0.0f, {}, { screen, bar, number }, {}, {} },
        { 2, 10.0f, 10.0f, 0.0f, 0.0f, {}, { screen, bar, number }, {}, {} },
        // CHARACTER: only when its view's picture changes; these readings leave it alone.
        { 3, 10.0f, 10.0f, 0.0f, 0.0f, {}, { screen, bar, number }, {}, {} },
        { 4, 10.0f, 10.0f, 0.0f, 0.0f, {}, { screen, bar, number }, {}, {} }, // pages 4-6: nothing of the screen
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        ed().setPage(c.page);
        for (int i = 0; i < 100; ++i) // the page change; the displays settle on from
        {
            meters.feedBlock(c.fromGainReduction);
            meters.slowTick();
        }
        meters.feedBlock(c.gainReduction);
        processor->inputPeak[0] = c.inPeak;
        processor->outputPeak[1] = c.outPeak;
        meters.repaints.clear();
        meters.slowTick();
        EXPECT_EQ(processor->inputPeak[0].load(), 0.0f); // taken by exchange
        EXPECT_EQ(processor->outputPeak[1].load(), 0.0f);
        for (const auto& area : c.expected)
            EXPECT_TRUE(meters.repainted(area)) << area.toString();
        for (const auto& area : c.absent)
            EXPECT_FALSE(meters.repainted(area)) << area.toString();
        for (const auto& meter : c.metersRepainted)
            EXPECT_TRUE(meterRepainted(meter)) << meter.toString();
        for (const auto& meter : c.metersUntouched)
            EXPECT_FALSE(meterTouched(meter)) << meter.toString();
    }

    // A new knob body in the shared cache repaints the five fluted knobs, and nothing else does.
    juce::SharedResourcePointer<qn01::knob::BodyCache> bodies { qn01::knob::acquireBodyCache() };
    meters.slowTick();
    meters.repaints.clear();
    ++bodies->bodies->jobsCompleted;
    meters.slowTick();
    for (const auto index : { 0, 1, 4, 6, 10 })
        EXPECT_TRUE(meters.repainted(knob(getParameterSpec(static_cast<size_t>(index)).name).getBounds())) << index;
    for (const auto& area : meters.repaints) // the meters still falling may repaint too
        EXPECT_FALSE(area.intersects(ScreenLayout::bezel)) << area.toString();
}

// Without audio the DYNAMICS, SIDECHAIN and CHARACTER pages stop repainting the screen once
// their displays have settled (the picture then stays the same); a parameter or new audio
// repaints. CHARACTER also stays still while playing audio draws nothing new (bypassed).
TEST_F(OnDisplay, QuietPagesRepaintTheScreenOnlyOnAChange)
{
    MeterDriver meters(ed(), *processor);
    const auto screen = ScreenLayout::bezel.expanded(4);
    constexpr int blockSize = 512;
    processor->prepareToPlay(48000.0, blockSize);
    korvale::test::setPlain(*processor, "drive", 60.0f); // a visible colour on CHARACTER
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    long played = 0;
    // Real blocks of a 1 kHz sine, as a host plays them: the captures and the level records
    // the character view shows; the plain readings are then set on the test's clock.
    const auto play = [&](int blocks, float gainReduction) {
        for (int block = 0; block < blocks; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample(
                        c, n,
                        0.5f * std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(played + n) / 48000.0f));
            played += blockSize;
            processor->processBlock(buffer, midi);
        }
        meters.feedBlock(gainReduction);
    };
    for (const int page : { 1, 2, 3 })
    {
        SCOPED_TRACE(page);
        ed().setPage(page);
        for (int i = 0; i < 20; ++i)
        {
            play(2, 12.0f);
            meters.slowTick();
        }
        processor->keyPeakDb = 0.0f; // lights the key lamp
        meters.slowTick();
        meters.counterMs += 1000;     // the audio stops
        for (int i = 0; i < 400; ++i) // the displays, the lamp and the history fall to rest
        {
            meters.slowTick();
            meters.counterMs += 17;
        }
        const auto before = snapshot(ed(), 1.0f);
        meters.repaints.clear();
        meters.slowTick();
        EXPECT_FALSE(meters.repainted(screen));
        // The knobs left out: their bodies come from a shared cache that background renders
        // fill, so a body finished between the two pictures would change one.
        EXPECT_EQ(largestDifference(before, snapshot(ed(), 1.0f), knobAreas(ed(), 1.0f)), 0);

        korvale::test::setPlain(*processor, "ratio", 4.0f + 2.0f * static_cast<float>(page)); // not the default 4
        meters.repaints.clear();
        meters.slowTick();
        EXPECT_TRUE(meters.repainted(screen));

        play(4, 0.0f);
        meters.repaints.clear();
        meters.slowTick();
        EXPECT_TRUE(meters.repainted(screen));
    }

    // Bypassed, the character view shows a fixed picture however much audio plays.
    korvale::test::setPlain(*processor, "bypass", 1.0f);
    for (int i = 0; i < 20; ++i)
    {
        play(2, 0.0f);
        meters.slowTick();
    }
    const auto before = snapshot(ed(), 1.0f);
    play(2, 0.0f);
    meters.repaints.clear();
    meters.slowTick();
    EXPECT_FALSE(meters.repainted(screen));
    EXPECT_EQ(largestDifference(before, snapshot(ed(), 1.0f), knobAreas(ed(), 1.0f)), 0); // knobs as above
}

// A playing track that is silent brings nothing new to the DYNAMICS and SIDECHAIN pages: the
// history scrolls a flat line under itself, the dot stays away, the numbers stay 0.0. Once
// their displays have settled, those ticks repaint nothing of the screen and the picture stays
// the same; a real reading (a loud block) repaints again.
TEST_F(OnDisplay, SilentPlayingPagesRepaintNothingNew)
{
    MeterDriver meters(ed(), *processor);
    const auto screen = ScreenLayout::bezel.expanded(4);
    constexpr int blockSize = 512;
    processor->prepareToPlay(48000.0, blockSize);
    korvale::test::setPlain(*processor, "threshold", -30.0f);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // Real blocks, as a host plays them: the processor publishes its own readings; they are
    // fresh on the test's clock.
    const auto play = [&](float level) {
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample(c, n, level * std::sin(0.13f * static_cast<float>(n)));
        processor->processBlock(buffer, midi);
        processor->lastBlockTimeMs = meters.counterMs;
        processor->lastBlockDurationMs = 10;
    };
    for (const int page : { QN01Editor::dynamicsPage, QN01Editor::sidechainPage })
    {
        SCOPED_TRACE(page);
        ed().setPage(page);
        for (int i = 0; i < 20; ++i) // something to fall from: a loud stretch
        {
            play(0.9f);
            meters.slowTick();
        }
        for (int i = 0; i < 300; ++i) // silence until the displays and the history settle
        {
            play(0.0f);
            meters.slowTick();
        }
        const auto before = snapshot(ed(), 1.0f);
        for (int i = 0; i < 5; ++i)
        {
            play(0.0f);
            meters.repaints.clear();
            meters.slowTick();
            EXPECT_FALSE(meters.repainted(screen)) << i;
        }
        EXPECT_EQ(largestDifference(before, snapshot(ed(), 1.0f), knobAreas(ed(), 1.0f)), 0);

        play(0.9f);
        meters.repaints.clear();
        meters.slowTick();
        EXPECT_TRUE(meters.repainted(screen));
        EXPECT_GT(largestDifference(before, snapshot(ed(), 1.0f), knobAreas(ed(), 1.0f)), 0);
    }
}

TEST_F(OnDisplay, KeyLevelAndLampBySourceAndRouting)
{
    MeterDriver meters(ed(), *processor);
    korvale::test::setPlain(*processor, "threshold", -20.0f);
    struct Case
    {
        bool external, routed, stale;
        float keyPeak;
        float level;
        bool lit;
    };
    const Case cases[] = {
        { false, false, false, -10.0f, -10.0f, true },  // internal key over the threshold
        { false, false, false, -30.0f, -30.0f, false }, // under it: the lamp decays
        { true, true, false, -5.0f, -5.0f, true },      // routed external key
        { true, false, false, -5.0f, -240.0f, false },  // EXT with no sidechain bus: silent
        { false, false, true, -5.0f, -240.0f, false },  // no audio for a while
    };
    for (const auto& c : cases)
    {
        korvale::test::setPlain(*processor, "sidechainSource", c.external ? 1.0f : 0.0f);
        processor->externalSidechainActive = c.routed;
        meters.slowTick();
        for (int i = 0; i < 20; ++i) // let a lit lamp decay
            meters.slowTick();
        meters.feedBlock();
        processor->keyPeakDb = c.keyPeak;
        if (c.stale)
            meters.counterMs += 300;
        meters.slowTick();
        EXPECT_EQ(ed().getKeyLevelDb(), c.level) << c.external << c.routed << c.stale;
        EXPECT_EQ(ed().getKeyLamp() == 1.0f, c.lit) << c.external << c.routed << c.stale;
        if (! c.lit)
        {
            EXPECT_LT(ed().getKeyLamp(), 0.01f);
        }
    }
}
} // namespace qn01::test
