/*
 * Tests the transient engine one sample at a time. Preparation clamps the rate and channel count
 * and sizes the delays and ramps. The segment weights hand the gain over from strike to body to
 * tail, and a fast path must equal the plain formula bit for bit. Tests check hit detection,
 * hold-off spacing, the external trigger and parameter ramps across updates and resets. The filter
 * banks must match chained single biquads exactly. runMono feeds one channel one sample per call
 * and records a hit wherever hitCount moved during that call.
 */
#include "transient-shaper/TransientEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Parameters = TransientEngine::Parameters;

// Runs mono signals through the engine one sample per call and records the samples at
// which it detected a hit.
struct Run
{
    // Holds the processed copy of the input, since processing happens in place.
    std::vector<double> output;
    std::vector<int> hitSamples;
};

Run runMono(TransientEngine& engine, std::vector<double> signal, const std::vector<double>* trigger = nullptr)
{
    Run run;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        // Calling process once per sample lets a hit be pinned to the exact sample that raised
        // hitCount.
        const auto before = engine.hitCount;
        double* channel = &signal[i];
        const double* triggerSample = trigger != nullptr ? &(*trigger)[i] : nullptr;
        // Without a trigger the engine gets a null trigger array and a trigger channel count of 0.
        engine.process(&channel, 1, 1, trigger != nullptr ? &triggerSample : nullptr, trigger != nullptr ? 1 : 0);
        if (engine.hitCount != before)
            run.hitSamples.push_back(static_cast<int>(i));
    }
    run.output = signal;
    return run;
}

// A short click every period samples: a one-sample spike that the envelopes then forget.
std::vector<double> clicks(int length, int period, double level)
{
    std::vector<double> signal(static_cast<size_t>(length), 0.0);
    // Starting at period rather than 0 leaves the first period silent; clicks(48000, 4800, x) puts
    // nine clicks at 4800 up to 43200.
    for (int i = period; i < length; i += period)
        signal[static_cast<size_t>(i)] = level;
    return signal;
}

TEST(TransientEngine, PreparationClampsRateAndChannelsAndSizesTheDelays)
{
    struct Case
    {
        double rate;
        int channels;
        double usedRate;
        int usedChannels;
        int lookahead;
        int rampLength;
        int clipRampLength;
    };
    // The lookahead and ramps follow the rate: at 48 kHz, 192 samples is 4 ms, 960 is 20 ms and
    // 240 is 5 ms, and 44.1 kHz gives 177, 882 and 220. Rates are held between 8 kHz and 384 kHz,
    // NaN falls back to 48 kHz, and channels are held between 1 and 2.
    const Case cases[] = {
        { 44100.0, 2, 44100.0, 2, 177, 882, 220 },
        { 48000.0, 0, 48000.0, 1, 192, 960, 240 },
        { 48000.0, 6, 48000.0, 2, 192, 960, 240 },
        { 1.0e6, 2, 384000.0, 2, 1536, 7680, 1920 },
        { 4000.0, 1, 8000.0, 1, 32, 160, 40 },
        { std::numeric_limits<double>::quiet_NaN(), 2, 48000.0, 2, 192, 960, 240 },
    };

    for (const auto& c : cases)
    {
        TransientEngine engine;
        engine.prepare(c.rate, c.channels, Parameters {});
        EXPECT_EQ(engine.sampleRate, c.usedRate) << c.rate;
        EXPECT_EQ(engine.numChannels, c.usedChannels) << c.rate;
        EXPECT_EQ(engine.lookahead, c.lookahead) << c.rate;
        // The lookahead delay and the rise history share one length, so detection and audio stay
        // aligned.
        EXPECT_EQ(engine.lookaheadDelay.length, c.lookahead) << c.rate;
        EXPECT_EQ(engine.riseHistory.length, c.lookahead) << c.rate;
        EXPECT_EQ(engine.ramps[TransientEngine::rampStrike].length, c.rampLength) << c.rate;
        EXPECT_EQ(engine.ramps[TransientEngine::rampSafetyClip].length, c.clipRampLength) << c.rate;
    }
}

TEST(TransientEngine, UnpreparedEngineLeavesTheBufferAlone)
{
    TransientEngine engine;
    // Without prepare the engine must pass samples through unchanged, not read buffers it never
    // sized.
    const auto run = runMono(engine, { 0.5, -0.25, 1.0 });
    EXPECT_EQ(run.output, (std::vector<double> { 0.5, -0.25, 1.0 }));
}

TEST(TransientEngine, SegmentWeightsHandOverFromStrikeToBodyToTail)
{
    // Strike 20 ms, body 90 ms, tail 300 ms, contour neutral.
    for (double t = 0.0; t < 0.45; t += 0.0005)
    {
        // On a 0.5 ms grid the three weights never exceed 1 together and none goes below 0.
        const auto w = TransientEngine::segmentWeights(t, 20.0, 90.0, 300.0, 0.5);
        EXPECT_LE(w.strike + w.body + w.tail, 1.0 + 1.0e-12) << t;
        EXPECT_GE(std::min({ w.strike, w.body, w.tail }), 0.0) << t;
    }

    struct Case
    {
        double t, strike, body, tail;
    };
    // Handover width min(max(1.5 S, 4 ms), 4 ms + 16 ms x 0.5) = 12 ms; tail fade 95 ms.
    const Case cases[] = { { 0.0, 1, 0, 0 },   { 0.013, 1, 0, 0 }, { 0.027, 0, 1, 0 }, { 0.100, 0, 1, 0 },
                           { 0.120, 0, 0, 1 }, { 0.310, 0, 0, 1 }, { 0.411, 0, 0, 0 } };
    for (const auto& c : cases)
    {
        const auto w = TransientEngine::segmentWeights(c.t, 20.0, 90.0, 300.0, 0.5);
        EXPECT_NEAR(w.strike, c.strike, 1.0e-12) << c.t;
        EXPECT_NEAR(w.body, c.body, 1.0e-12) << c.t;
        EXPECT_NEAR(w.tail, c.tail, 1.0e-12) << c.t;
    }

    // Half way through the strike handover both weigh a half.
    const auto middle = TransientEngine::segmentWeights(0.020, 20.0, 90.0, 300.0, 0.5);
    // At 20 ms the fade input is (0.020 - 0.014) / 0.012 = 0.5, and this smoothstep gives exactly
    // 0.5 there.
    EXPECT_NEAR(middle.strike, 0.5, 1.0e-12);
    EXPECT_NEAR(middle.body, 0.5, 1.0e-12);
}

// The weights straight from their formula: every fade evaluated, clamp and all.
TransientEngine::SegmentWeights weightsByFormula(double t, double strikeMs, double bodyMs, double tailMs, double c)
{
    const auto fade = [](double x) {
        x = std::clamp(x, 0.0, 1.0);
        // A smoothstep with zero first and second derivatives at both ends, so each weight joins
        // flat onto its plateau.
        return x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
    };
    const double s = strikeMs * 0.001, b = bodyMs * 0.001, tl = tailMs * 0.001;
    // f is the strike and body handover width and g the tail fade, never longer than half the
    // tail.
    const double f = std::min(std::max(1.5 * s, 0.004), 0.004 + 0.016 * c);
    const double g = std::min(0.04 + 0.11 * c, tl / 2.0);
    const double w0 = 1.0 - fade((t - (s - f / 2.0)) / f);
    const double w1 = (1.0 - fade((t - (s + b - f / 2.0)) / f)) * (1.0 - w0);
    // Each later weight is scaled by what the earlier ones leave, which keeps the sum at most 1.
    const double w2 = (1.0 - fade((t - (s + b + tl - g)) / g)) * (1.0 - w0 - w1);
    return { w0, w1, w2 };
}

TEST(TransientEngine, SegmentWeightsSkipOnlyFadesTheClampDecides)
{
    struct Lengths
    {
        double strike, body, tail, contour;
    };
    const Lengths table[] = {
        { 20.0, 90.0, 300.0, 0.5 }, { 5.0, 20.0, 50.0, 0.0 }, { 80.0, 250.0, 1200.0, 1.0 }, { 13.7, 61.0, 77.0, 0.31 }
    };
    for (const auto& l : table)
    {
        // The edges come from the same shape the engine uses, so the test probes exactly where its
        // shortcuts switch.
        const auto shape = transient::SegmentShape::of(l.strike, l.body, l.tail, l.contour);
        std::vector<double> times;
        for (double t = 0.0; t < 1.7; t += 0.000137)
            times.push_back(t);
        // Right on and next to every edge where a fade starts or is declared done.
        for (const double edge :
             { shape.strikeEnd, shape.bodyEnd, shape.tailEnd, shape.strikeDone, shape.bodyDone, shape.tailDone,
               shape.strikeEnd + shape.handover, shape.bodyEnd + shape.handover, shape.tailEnd + shape.tailFade })
            for (const double t : { std::nextafter(edge, 0.0), edge, std::nextafter(edge, 2.0) })
                times.push_back(t);

        for (const double t : times)
        {
            const auto fast = TransientEngine::segmentWeights(t, l.strike, l.body, l.tail, l.contour);
            const auto plain = weightsByFormula(t, l.strike, l.body, l.tail, l.contour);
            // memcmp demands identical bits, not near values, so any shortcut may skip only fades
            // whose result the clamp already fixes.
            ASSERT_EQ(std::memcmp(&fast, &plain, sizeof(fast)), 0) << l.strike << " ms strike, t = " << t;
        }
    }
}

TEST(TransientEngine, SilenceAndVeryQuietClicksGiveNoHits)
{
    // 1e-5 is loud enough to be a signal yet must stay below detection; pure silence must also
    // come out as exact zeros.
    for (double level : { 0.0, 1.0e-5 })
    {
        TransientEngine engine;
        engine.prepare(48000.0, 1, Parameters {});
        const auto run = runMono(engine, clicks(48000, 4800, level));
        EXPECT_TRUE(run.hitSamples.empty()) << level;
        if (level == 0.0)
        {
            for (double y : run.output)
                ASSERT_EQ(y, 0.0);
        }
    }
}

TEST(TransientEngine, HoldOffSpacesHitsByTwelveToThirtyMilliseconds)
{
    // A click every 7 ms, each twice as loud as the one before: the rise stays above the
    // threshold for 4 ms after every click, so only the hold-off keeps hits apart.
    std::vector<double> signal(48000, 0.0);
    double level = 1.0e-3;
    // 336 samples is 7 ms at 48 kHz; doubling each click keeps the rise over the threshold.
    for (int i = 336; i <= 20 * 336; i += 336, level *= 2.0)
        signal[static_cast<size_t>(i)] = level;

    struct Case
    {
        double contour;
        int holdOffSamples;
    };
    // A contour of -100 gives the shortest hold-off, 576 samples or 12 ms, and +100 the longest,
    // 1440 samples or 30 ms.
    for (const auto& c : { Case { -100.0, 576 }, Case { 100.0, 1440 } })
    {
        TransientEngine engine;
        Parameters p;
        p.contour = c.contour;
        engine.prepare(48000.0, 1, p);
        const auto run = runMono(engine, signal);

        ASSERT_GE(run.hitSamples.size(), 4u) << c.contour;
        // The first click is detected on its own sample, with no lookahead delay in the hit count.
        EXPECT_EQ(run.hitSamples[0], 336);
        for (size_t i = 1; i < run.hitSamples.size(); ++i)
        {
            const int gap = run.hitSamples[i] - run.hitSamples[i - 1];
            EXPECT_GE(gap, c.holdOffSamples) << c.contour;
            EXPECT_LE(gap, c.holdOffSamples + 336) << c.contour; // taken at the next chance
        }
    }
}

TEST(TransientEngine, ExternalTriggerDetectsInTheTriggerSignalOnly)
{
    Parameters p;
    p.externalTrigger = true;
    const auto track = clicks(48000, 4800, 0.5);
    const std::vector<double> silence(48000, 0.0);

    TransientEngine withoutTrigger;
    withoutTrigger.prepare(48000.0, 1, p);
    // With the external trigger on and no trigger channel, even loud clicks on the main track give
    // no hits.
    EXPECT_TRUE(runMono(withoutTrigger, track).hitSamples.empty());

    TransientEngine silentTrigger;
    silentTrigger.prepare(48000.0, 1, p);
    EXPECT_TRUE(runMono(silentTrigger, track, &silence).hitSamples.empty());

    TransientEngine triggered;
    triggered.prepare(48000.0, 1, p);
    const auto triggerClicks = clicks(48000, 4800, 0.5);
    const auto run = runMono(triggered, std::vector<double>(48000, 0.1), &triggerClicks);
    // The constant 0.1 on the main track has no rise, so every hit sits on a trigger click at a
    // multiple of 4800.
    EXPECT_EQ(run.hitSamples, (std::vector<int> { 4800, 9600, 14400, 19200, 24000, 28800, 33600, 38400, 43200 }));
}

TEST(TransientEngine, SwitchingTheTriggerSourceRestartsTheDetectorButNotTheHit)
{
    TransientEngine engine;
    engine.prepare(48000.0, 1, Parameters {});
    // Three samples at 0.5 start a hit and disarm the detector, so the source switch below meets a
    // hit in progress.
    runMono(engine, { 0.0, 0.5, 0.5, 0.5 });
    ASSERT_TRUE(engine.active);
    ASSERT_FALSE(engine.armed);
    ASSERT_GT(engine.fastEnvelope, 0.0);

    Parameters p;
    p.externalTrigger = true;
    // Changing the source clears both envelopes and re-arms the detector, because the old
    // envelopes belong to the other signal, but the running hit goes on.
    engine.updateParameters(p, false);
    EXPECT_TRUE(engine.active);
    EXPECT_TRUE(engine.armed);
    EXPECT_EQ(engine.fastEnvelope, 0.0);
    EXPECT_EQ(engine.slowEnvelope, 0.0);
}

TEST(TransientEngine, ResetFillsTheDriveWeightDelayForTheDriveTarget)
{
    struct Case
    {
        int target;
        double weight;
    };
    // driveAll fills the whole delay with weight 1 and driveBody with 0, so the first delayed
    // samples after a reset carry the target's resting weight.
    for (const auto& c : { Case { Parameters::driveAll, 1.0 }, Case { Parameters::driveBody, 0.0 } })
    {
        Parameters p;
        p.driveTarget = c.target;
        TransientEngine engine;
        engine.prepare(48000.0, 2, p);
        for (double held : engine.driveWeightDelay.samples)
            EXPECT_EQ(held, c.weight) << c.target;
        EXPECT_EQ(engine.driveWeight, c.weight);
        EXPECT_EQ(engine.heldDriveWeight, c.weight);
    }
}

TEST(TransientEngine, AnUnchangedValueLeavesItsRampRunning)
{
    TransientEngine engine;
    engine.prepare(48000.0, 1, Parameters {});
    Parameters p;
    p.strike = 6.0;
    engine.updateParameters(p, false);
    auto& ramp = engine.ramps[TransientEngine::rampStrike];
    // 960 samples is the 20 ms strike ramp at 48 kHz, started by the change from 0 to 6.
    EXPECT_EQ(ramp.remaining, 960);

    runMono(engine, std::vector<double>(100, 0.0));
    engine.updateParameters(p, false);
    // Repeating the same value must not restart the ramp, so after 100 samples 860 remain and
    // current has climbed linearly to 6 x 100 / 960 = 0.625.
    EXPECT_EQ(ramp.remaining, 860);
    EXPECT_NEAR(ramp.current, 6.0 * 100.0 / 960.0, 1.0e-12);

    // Host bypass reaches only the engage ramp.
    engine.updateParameters(p, true);
    // A bypass target of 0 for engage alone shows the host's bypass is kept out of the sound
    // parameters.
    EXPECT_EQ(engine.ramps[TransientEngine::rampEngage].target, 0.0);
    EXPECT_EQ(ramp.remaining, 860);
}

// A block's parameters are applied again only when they or the host's bypass differ from the
// last block's; a reset (which jumps the ramps to the parameters without the host's bypass)
// must not be mistaken for them.
TEST(TransientEngine, ParametersOfABlockAreAppliedAgainAfterAReset)
{
    TransientEngine engine;
    engine.prepare(48000.0, 1, Parameters {});
    Parameters p;
    p.strike = 6.0;
    auto& engage = engine.ramps[TransientEngine::rampEngage];

    engine.updateParameters(p, true);
    EXPECT_EQ(engage.target, 0.0);
    runMono(engine, std::vector<double>(100, 0.0));
    engine.reset();
    // The reset sets the ramps to the parameters without the host's bypass, so engage aims at 1
    // until the next block.
    EXPECT_EQ(engage.target, 1.0) << "a reset leaves the host's bypass to the next block";
    // The parameters are the same as before the reset, so only a comparison that knows about the
    // reset applies them again.
    engine.updateParameters(p, true);
    EXPECT_EQ(engage.target, 0.0) << "the host still bypasses";
    EXPECT_EQ(engine.ramps[TransientEngine::rampStrike].target, 6.0);
}

TEST(TransientEngine, DriveOnTheStrikeActsOnlyDuringHits)
{
    Parameters p;
    p.drive = 100.0;
    p.driveTarget = Parameters::driveStrike;
    TransientEngine engine;
    engine.prepare(48000.0, 1, p);

    runMono(engine, std::vector<double>(4800, 0.0));
    // With driveStrike and no hit yet, the drive weight stays at 0 through 4800 silent samples.
    EXPECT_EQ(engine.driveWeight, 0.0);

    // 2 ms into the strike (after the 3.5 ms pre-roll) the strike is fully driven ...
    runMono(engine, std::vector<double>(264, 0.5));
    EXPECT_NEAR(engine.driveWeight, 1.0, 1.0e-12);

    // ... and after the strike hands over, not at all.
    runMono(engine, std::vector<double>(2400, 0.5));
    EXPECT_NEAR(engine.driveWeight, 0.0, 1.0e-12);
}

TEST(TransientEngine, FocusBanksMatchAChainOfSingleBiquads)
{
    FocusFilterBanks banks;
    banks.prepare(44100.0);
    Biquad chain[2][4];
    for (auto& lane : chain)
    {
        // Each lane chains its own filters: low runs through the 250 Hz filter with the flag off,
        // mid runs through 250 Hz with the flag on and then 2500 Hz with it off, and high runs
        // through 2500 Hz with the flag on.
        lane[0].setButterworth(44100.0, 250.0, false);
        lane[1].setButterworth(44100.0, 250.0, true);
        lane[2].setButterworth(44100.0, 2500.0, false);
        lane[3].setButterworth(44100.0, 2500.0, true);
    }

    for (int i = 0; i < 2000; ++i)
    {
        // Lane 0 carries a sine that stops halfway and lane 1 a single impulse at sample 10, so
        // the banks are compared through onset, ringing and decay.
        const double input[2] = { std::sin(i * 0.05) * (i < 1000 ? 1.0 : 0.0), i == 10 ? 1.0 : 0.0 };
        const auto bands = banks.process(FocusFilterBanks::Lanes { input[0], input[1] });
        for (int lane = 0; lane < 2; ++lane)
        {
            auto& s = chain[lane];
            // ASSERT_EQ on doubles requires the banked lanes to give the same bits as the separate
            // biquads, not merely close values.
            ASSERT_EQ(bands.low[lane], s[0].processSample(input[lane])) << i;
            ASSERT_EQ(bands.mid[lane], s[2].processSample(s[1].processSample(input[lane]))) << i;
            ASSERT_EQ(bands.high[lane], s[3].processSample(input[lane])) << i;
        }
    }
}
} // namespace
