/*
 * Checks the detector, gain computer and later stages against exact expected numbers, mostly by
 * holding a level steady until everything settles. settledOutput prepares a fresh engine, runs one
 * second of a constant value in blocks of 480 and returns channel 1's last sample. The StaticLaw
 * table compares that sample with computeGainReduction at the same threshold, slope and knee. The
 * plain tests call computeGainReduction, computeDynamicsCoefficients and compressor_lanes::gainOf
 * directly, or read engine fields such as detectorLevelDb after a run.
 */
#include "EngineHarness.h"

#include "compressor/CompressorEngineLanes.h"

#include <gtest/gtest.h>

using namespace engine_test;

// The detector and gain computer, and the stages after them, at steady levels.
namespace
{
// The last output sample of a steady level, once every glide and envelope has settled.
double settledOutput(CompressorParameters p, double level, double sampleRate = 48000.0)
{
    // The audio is sampleRate samples long, so every case gets one second to settle whatever the
    // rate.
    auto engine = preparedEngine(sampleRate, 2, p);
    auto audio = makeAudio<double>(2, static_cast<int>(sampleRate), [&](int, int) { return level; });
    run(*engine, p, audio, { 480 });
    // The level is constant, so once every envelope has settled the last sample of either channel
    // carries the full static gain.
    return audio[1].back();
}

struct LawCase
{
    double threshold, ratio, knee, levelDb;
};

class StaticLaw : public testing::TestWithParam<LawCase>
{
};

TEST_P(StaticLaw, SteadyLevelIsReducedByTheGainCurve)
{
    const auto lc = GetParam();
    CompressorParameters p;
    p.threshold = lc.threshold;
    p.ratio = lc.ratio;
    p.knee = lc.knee;
    p.attack = 1.0;
    p.release = 10.0;
    // The level goes from dB to linear, e.g. -6 dB gives about 0.501.
    const double level = std::pow(10.0, lc.levelDb / 20.0);
    // The slope passed is 1 - 1/ratio, e.g. ratio 4 gives 0.75 and ratio 1 gives 0, which reduces
    // nothing.
    const double reduction = computeGainReduction(lc.levelDb, lc.threshold, 1.0 - 1.0 / lc.ratio, lc.knee);
    // The tolerance scales with the level, so quiet and loud cases are held to the same relative
    // accuracy.
    EXPECT_NEAR(settledOutput(p, level), level * std::pow(10.0, -reduction / 20.0), 1e-9 * level);
}

INSTANTIATE_TEST_SUITE_P(Table, StaticLaw,
                         testing::Values(LawCase { -20.0, 4.0, 0.0, -6.0 },
                                         LawCase { -20.0, 4.0, 6.0, -20.0 }, // middle of the knee
                                         LawCase { -20.0, 4.0, 6.0, -22.5 }, // low in the knee
                                         LawCase { -30.0, 20.0, 24.0, -25.0 },
                                         LawCase { -10.0, 1.0, 6.0, 0.0 },  // ratio 1: nothing
                                         LawCase { 0.0, 4.0, 6.0, -3.5 })); // just under the knee

TEST(EngineDynamics, GainCurvePoints)
{
    EXPECT_EQ(computeGainReduction(10.0, 0.0, 0.75, 0.0), 7.5);
    // At the threshold, in the middle of a 6 dB knee, the quadratic knee gives 0.75 × (0 + 3)² /
    // (2 × 6) = 0.5625.
    EXPECT_EQ(computeGainReduction(0.0, 0.0, 0.75, 6.0), 0.5625);
    // -3 dB is the lower edge of the 6 dB knee around 0, so nothing is reduced there.
    EXPECT_EQ(computeGainReduction(-3.0, 0.0, 0.75, 6.0), 0.0);
    EXPECT_EQ(computeGainReduction(3.0, 0.0, 0.75, 6.0), 2.25);
}

TEST(EngineDynamics, ContourMovesKneeAndTiming)
{
    CompressorParameters p;
    p.contour = -100.0;
    EXPECT_EQ(computeDynamicsCoefficients(p, 48000.0).effectiveKneeDb, 3.0);
    p.contour = 100.0;
    p.knee = 24.0;
    const auto smooth = computeDynamicsCoefficients(p, 48000.0);
    EXPECT_EQ(smooth.effectiveKneeDb, 30.0);
    EXPECT_EQ(smooth.contourAmount, 1.0);
    // Both expected coefficients use the one-pole form exp(-1 / (T × rate)), with T = 20 ms for
    // attack and 250 ms for release.
    EXPECT_NEAR(smooth.attackCoefficient, std::exp(-1.0 / (2 * 10 * 0.001 * 48000.0)), 1e-15);
    EXPECT_NEAR(smooth.releaseCoefficient, std::exp(-1.0 / (2.5 * 100 * 0.001 * 48000.0)), 1e-15);
    p.ratio = 1.0;
    EXPECT_EQ(computeDynamicsCoefficients(p, 48000.0).slope, 0.0);
}

TEST(EngineDynamics, SafetyClipTransfer)
{
    struct Point
    {
        double in, out, tolerance;
    };
    // Ratio 1 turns compression off, so only the clip shapes the level. 0.85 passes exactly,
    // larger inputs bend toward 1, and -2 mirrors 2.
    for (const auto& point :
         { Point { 2.0, 0.99999999970, 5e-11 }, Point { 1.0, 0.97407359, 5e-9 }, Point { 0.95, 0.94488151, 5e-9 },
           Point { 0.85, 0.85, 0.0 }, Point { -2.0, -0.99999999970, 5e-11 } })
    {
        CompressorParameters p;
        p.ratio = 1.0;
        p.safetyClip = true;
        EXPECT_NEAR(settledOutput(p, point.in), point.out, point.tolerance) << point.in;
    }
}

TEST(EngineDynamics, DriveCompensationKeepsAQuietSineLevel)
{
    for (const double drive : { 25.0, 50.0, 100.0 })
    {
        // Indexed by the bool: energy[0] is uncompensated and energy[1] compensated.
        double energy[2] {};
        for (const bool compensated : { false, true })
        {
            CompressorParameters p;
            p.ratio = 1.0;
            p.drive = drive;
            p.driveComp = compensated;
            auto engine = preparedEngine(48000.0, 1, p);
            // A 0.01 sine sits at -40 dBFS. The first 4800 samples (0.1 s) are skipped so the
            // settling does not count.
            auto audio =
                makeAudio<double>(1, 9600, [](int, int n) { return 0.01 * std::sin(2 * pi * 1000 * n / 48000.0); });
            run(*engine, p, audio, { 512 });
            for (size_t n = 4800; n < audio[0].size(); ++n)
                energy[compensated] += audio[0][n] * audio[0][n];
        }
        // The ratio of the two RMS levels must equal the saturator's own compensation factor. A
        // fresh engine is prepared only to read that factor.
        EXPECT_NEAR(std::sqrt(energy[1] / energy[0]),
                    engine_test::preparedEngine(48000.0, 1, {})->saturator.loudnessCompensation(drive / 100.0), 1e-4)
            << drive;
    }
}

TEST(EngineDynamics, SteadySineAtMinusTwentyThresholdReducesAboutFifteenDecibels)
{
    CompressorParameters p;
    p.threshold = -20.0;
    p.knee = 0.0;
    auto engine = preparedEngine(48000.0, 2, p);
    auto in = makeAudio<double>(2, 24000, [](int, int n) { return std::sin(2 * pi * 1000 * n / 48000.0); });
    auto out = in;
    run(*engine, p, out, { 512 });
    // A 0 dBFS sine against a -20 dB threshold is 20 dB over it; with the default slope of 0.75
    // that gives 15 dB of reduction.
    EXPECT_NEAR(engine->gainReductionDisplayDb, 15.0, 0.05);
    EXPECT_NEAR(engine->detectorLevelDb, 0.0, 1e-9);
    const size_t n = out[0].size() - 3;
    // The output is compared with the input 32 samples earlier, the engine's delay. The expected
    // gain is 10^(-15/20) ≈ 0.178.
    EXPECT_NEAR(out[0][n] / in[0][n - 32], std::pow(10.0, -15.0 / 20.0), 0.01);
}

TEST(EngineDynamics, LinkDecidesWhetherTheQuietChannelFollowsTheLoudOne)
{
    for (const double link : { 0.0, 100.0 })
    {
        CompressorParameters p;
        p.threshold = -20.0;
        p.knee = 0.0;
        p.link = link;
        auto engine = preparedEngine(48000.0, 2, p);
        auto audio = makeAudio<double>(2, 24000, [](int c, int) { return c == 0 ? 0.5 : 0.01; });
        run(*engine, p, audio, { 512 });
        // With link 0 the quiet channel (0.01, -40 dB) stays below the threshold and keeps its
        // level. With link 100 it takes the loud channel's reduction, (-6.02 + 20) × 0.75 ≈ 10.5
        // dB.
        const double expectedDb = link == 0.0 ? 0.0 : computeGainReduction(20 * std::log10(0.5), -20.0, 0.75, 0.0);
        EXPECT_NEAR(20 * std::log10(audio[1].back() / 0.01), -expectedDb, 1e-6) << link;
    }
}

TEST(EngineDynamics, ContourMovesTheDetectorFromPeakToRms)
{
    struct ContourCase
    {
        double contour, detectorDb, tolerance;
    };
    // At contour 0 the detector reads the 0.5 peak (-6.02 dB). At 100 it reads the RMS, 0.5/√2
    // (-9.03 dB), with a looser tolerance because the averaging ripples.
    for (const auto cc : { ContourCase { 0.0, 20 * std::log10(0.5), 1e-9 },
                           ContourCase { 100.0, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.2 } })
    {
        CompressorParameters p;
        p.contour = cc.contour;
        auto engine = preparedEngine(48000.0, 2, p);
        auto audio =
            makeAudio<double>(2, 24000, [](int, int n) { return 0.5 * std::sin(2 * pi * 1000 * n / 48000.0); });
        run(*engine, p, audio, { 480 });
        EXPECT_NEAR(engine->detectorLevelDb, cc.detectorDb, cc.tolerance) << cc.contour;
    }
}
// The engine turns decibels into gains with its own exp; its error grows only with the
// size of the exponent (the rounding of d ln10 / 20), like any exp-based power of ten.
TEST(EngineDynamics, DecibelGainsFollowThePowerOfTen)
{
    struct Range
    {
        double from, to, relativeTolerance;
    };
    for (const auto range : { Range { -1e-6, 1e-6, 3e-16 }, Range { -0.1, 0.1, 3e-16 }, Range { -60.0, 36.0, 2e-15 },
                              Range { -300.0, 300.0, 1e-14 } })
    {
        double worst = 0.0;
        // Each range is walked in 9973 equal steps, so about 9974 points are checked per range.
        for (double d = range.from; d <= range.to; d += (range.to - range.from) / 9973.0)
        {
            const double expected = std::pow(10.0, 0.05 * d);
            worst = std::max(worst, std::abs(compressor_lanes::gainOf(d) - expected) / expected);
        }
        EXPECT_LE(worst, range.relativeTolerance) << range.from << ".." << range.to << " dB";
    }
    // At 0 dB the gain must be exactly 1, so unity settings multiply by 1.0 and change no bits.
    EXPECT_EQ(compressor_lanes::gainOf(0.0), 1.0);
}
} // namespace
