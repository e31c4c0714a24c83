/*
 * Runs OversampledSaturator beside a slow reference written out below, over a table of drive
 * cases, and compares its AVX2 build with its plain build bit for bit. It then checks fixed
 * properties: the 32-sample delay without drive, no lasting offset from warmth, a symmetric
 * unity-gain filter, the loudness table, the drive gain curve, and how close the fast tanh and exp
 * stay to std.
 */
#include "shared/FastTanh.h"
#include "shared/OversampledSaturator.h"
#include "shared/WideVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The stage written the plain way: one ring per filter, tap by tap, std::tanh for both
// curves. The fast stage must follow it to within rounding.
struct PlainSaturator
{
    // The reference reads only the fir taps and dcCoefficient from here, so it filters with
    // exactly what the tested stage prepared.
    const OversampledSaturator& design;
    // 33 inputs cover one polyphase branch: phase 0 takes taps 0, 4, ... 128, which is 33 taps.
    std::array<double, 33> input {};
    std::array<double, 129> residue {};
    // Sized at 32 base-rate samples: each 129-tap filter delays by 64 oversampled samples (16 at
    // the base rate), and the signal goes through two filters.
    std::array<double, 32> clean {};
    int inputIndex = 0, residueIndex = 0, cleanIndex = 0, zeroRun = 0;
    double dc = 0.0;

    double process(double x, double amount, double g, double warmth)
    {
        input[static_cast<size_t>(inputIndex)] = x;
        double decimated = 0.0;
        for (int phase = 0; phase < 4; ++phase)
        {
            double y = 0.0;
            if (amount > 0.0)
            {
                double u = 0.0;
                int k = inputIndex;
                // Each phase takes every fourth tap from its own index, walking the input ring
                // back from the newest sample and wrapping from 0 to 32.
                for (int j = phase; j <= 128; j += 4)
                {
                    u += design.fir[static_cast<size_t>(j)] * input[static_cast<size_t>(k)];
                    k = k == 0 ? 32 : k - 1;
                }
                // Upsampling by 4 puts one input in every four slots, so a filter whose taps sum
                // to 1 comes out at a quarter level; multiplying by 4 restores it.
                u *= 4.0;
                // Only what the curve adds, tanh(g u) / g - u, is filtered back down. The clean
                // input reaches the output through the delay ring.
                double r = std::tanh(g * u) / g - u;
                const double q = (std::tanh(g * u + 0.3) - 0.2913126124515909) / (g * 0.9151369618266292) - u;
                // A one-pole follower of the asymmetric residue. Subtracting it takes the offset
                // out before warmth blends that residue in, where warmth 0 keeps r and 1 replaces
                // it.
                dc = q + (dc - q) * design.dcCoefficient;
                if (warmth != 0.0)
                    r = r + ((q - dc) - r) * warmth;
                y = r * amount;
            }
            else
            {
                dc *= design.dcCoefficient;
            }
            // Below 1e-30 the follower is set to exactly 0, so a decaying state does end.
            if (std::abs(dc) < 1e-30)
                dc = 0.0;
            residue[static_cast<size_t>(residueIndex)] = y;
            // Counts zero residues in a row, up to 129. At 129 the whole ring is zero, the
            // decimating sum would be 0, and it is skipped.
            zeroRun = y == 0.0 ? std::min(zeroRun + 1, 129) : 0;
            // Only phase 0 of each group of four gives a base-rate output, which is the decimation
            // by 4.
            if (phase == 0 && zeroRun < 129)
                for (int j = 0; j <= 128; ++j)
                    decimated += design.fir[static_cast<size_t>(j)]
                                 * residue[static_cast<size_t>((residueIndex - j + 129) % 129)];
            residueIndex = (residueIndex + 1) % 129;
        }
        inputIndex = (inputIndex + 1) % 33;
        const double delayed = clean[static_cast<size_t>(cleanIndex)];
        clean[static_cast<size_t>(cleanIndex)] = x;
        cleanIndex = (cleanIndex + 1) % 32;
        return delayed + decimated;
    }
};

// A test signal with loud, quiet and silent stretches: a decaying 110 Hz tone with a
// 3 kHz overtone, at 48 kHz.
double testSignal(int n, double level)
{
    const double t = n / 48000.0;
    // fmod restarts the decay every 0.25 s (12000 samples).
    const double envelope = std::exp(-8.0 * std::fmod(t, 0.25));
    return level * envelope * (0.8 * std::sin(2 * pi * 110 * t) + 0.3 * std::sin(2 * pi * 3000 * t));
}

struct DriveCase
{
    double level;
    double amountFrom;
    double amountTo; // the amount glides across the run, through 0 when the ends differ in sign
    double warmth;
    bool symmetricEntry;
};

class SaturatorAgainstPlainForm : public testing::TestWithParam<DriveCase>
{
};

TEST_P(SaturatorAgainstPlainForm, FollowsItWithinRounding)
{
    const auto c = GetParam();
    OversampledSaturator saturator;
    saturator.prepare(48000.0);
    PlainSaturator plain { saturator };

    constexpr int length = 6000;
    double worst = 0.0;
    for (int n = 0; n < length; ++n)
    {
        // Clamped to 0..1. In the case that runs from -0.5 to 1.0, the amount stays 0 until n =
        // 2000, where -0.5 + 1.5 n / 6000 reaches 0.
        const double amount = std::clamp(c.amountFrom + (c.amountTo - c.amountFrom) * n / length, 0.0, 1.0);
        const double g = OversampledSaturator::driveGain(amount);
        // Samples 4001 to 4499 are silent, which is long enough for the input ring to empty.
        const double x = n > 4000 && n < 4500 ? 0.0 : testSignal(n, c.level);
        const double fast = c.symmetricEntry ? saturator.processSampleSymmetric(x, 1, amount, g)
                                             : saturator.processSample(x, 1, amount, g, c.warmth);
        const double expected = plain.process(x, amount, g, c.symmetricEntry ? 0.0 : c.warmth);
        worst = std::max(worst, std::abs(fast - expected));
    }
    EXPECT_LT(worst, 1e-12);
}

// The case's run through a fresh stage, with the AVX2 build allowed or not.
std::vector<double> renderCase(const DriveCase& c, bool wide)
{
    korvale::allowWideVectors(wide);
    OversampledSaturator saturator;
    saturator.prepare(48000.0);
    std::vector<double> out;
    for (int n = 0; n < 6000; ++n)
    {
        const double amount = std::clamp(c.amountFrom + (c.amountTo - c.amountFrom) * n / 6000, 0.0, 1.0);
        const double g = OversampledSaturator::driveGain(amount);
        const double x = n > 4000 && n < 4500 ? 0.0 : testSignal(n, c.level);
        out.push_back(c.symmetricEntry ? saturator.processSampleSymmetric(x, 0, amount, g)
                                       : saturator.processSample(x, 0, amount, g, c.warmth));
        // lastResidue is kept along with the output, so the two builds must also agree inside the
        // stage.
        out.push_back(saturator.channels[0].lastResidue);
    }
    // Set back to true so that the cases run after this one have wide vectors allowed.
    korvale::allowWideVectors(true);
    return out;
}

// The AVX2 build of the stage gives the plain build's results bit for bit (on a machine
// without AVX2 both runs take the plain path).
TEST_P(SaturatorAgainstPlainForm, WideAndPlainBuildsAgreeBitForBit)
{
    const auto plain = renderCase(GetParam(), false);
    const auto wide = renderCase(GetParam(), true);
    ASSERT_EQ(plain.size(), wide.size());
    EXPECT_EQ(0, std::memcmp(plain.data(), wide.data(), plain.size() * sizeof(double)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaturatorAgainstPlainForm,
    testing::Values(DriveCase { 1.0, 1.0, 1.0, 0.0, false }, DriveCase { 1.0, 1.0, 1.0, 1.0, false },
                    DriveCase { 4.0, 0.5, 0.5, 0.4, false }, DriveCase { 1e-4, 1.0, 1.0, 0.7, false },
                    DriveCase { 1.0, -0.5, 1.0, 0.5, false }, // switches on part-way
                    DriveCase { 1.0, 1.0, -0.5, 1.0, false }, // switches off part-way: the tail runs out
                    DriveCase { 2.0, 0.8, 0.8, 0.0, true }, DriveCase { 1.0, 1.0, -0.5, 0.0, true }));

TEST(OversampledSaturator, WithoutDriveDelaysExactlyThirtyTwoSamples)
{
    OversampledSaturator saturator;
    saturator.prepare(44100.0);
    // -0.0, a huge value and a tiny one must all come back bit-exact. Padding fills the input to
    // 200 samples with 0.125.
    std::vector<double> in { 1.0, -0.0, 0.25, -1e6, 3.0e-300, -0.5 };
    in.resize(200, 0.125);
    for (size_t n = 0; n < in.size() + 32; ++n)
    {
        const double x = n < in.size() ? in[n] : 0.0;
        const double y = saturator.processSample(x, 0, 0.0, 1.0, 1.0);
        const double expected = n >= 32 ? in[n - 32] : 0.0;
        // The sign check catches -0.0. Since -0.0 + 0.0 gives +0.0, the stage must pass the
        // delayed sample on without adding a zero to it.
        EXPECT_EQ(std::signbit(y), std::signbit(expected)) << n;
        EXPECT_EQ(y, expected) << n;
    }
}

TEST(OversampledSaturator, WarmthLeavesNoLastingOffset)
{
    OversampledSaturator saturator;
    saturator.prepare(48000.0);
    const double g = OversampledSaturator::driveGain(1.0);
    double offset = 0.0;
    constexpr int settle = 48000, measure = 48000; // one second each; 100 Hz fits whole periods
    for (int n = 0; n < settle + measure; ++n)
    {
        const double x = 0.9 * std::sin(2 * pi * 100 * n / 48000.0);
        const double y = saturator.processSample(x, 0, 1.0, g, 1.0);
        if (n >= settle)
            offset += y - saturator.channels[0].lastClean;
    }
    EXPECT_LT(std::abs(offset / measure), 1e-4);
}

TEST(OversampledSaturator, FilterHasUnityGainAndIsSymmetric)
{
    OversampledSaturator saturator;
    saturator.prepare(96000.0);
    double sum = 0.0;
    for (int i = 0; i < OversampledSaturator::firLength; ++i)
    {
        sum += saturator.fir[static_cast<size_t>(i)];
        // fir[i] mirrors fir[128 - i], giving a linear-phase filter whose delay is its 64-tap
        // centre.
        EXPECT_NEAR(saturator.fir[static_cast<size_t>(i)], saturator.fir[static_cast<size_t>(128 - i)], 1e-17);
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
    // The tolerance is 0, so the coefficient must be exactly this exponential, taken at the
    // oversampled rate of 4 × 96000.
    EXPECT_NEAR(saturator.dcCoefficient, std::exp(-1.0 / (4 * 96000.0 * 0.03183098861837907)), 0.0);
}

TEST(OversampledSaturator, LoudnessCompensationTable)
{
    OversampledSaturator saturator;
    saturator.prepare(48000.0);
    EXPECT_EQ(saturator.loudness[0], 1.0);
    EXPECT_NEAR(saturator.loudness[10], 1.0032949, 5e-8);
    EXPECT_NEAR(saturator.loudness[50], 1.0390246, 5e-8);
    EXPECT_NEAR(saturator.loudness[75], 1.1274903, 5e-8);
    EXPECT_NEAR(saturator.loudness[100], 1.4262181, 5e-8);

    EXPECT_EQ(saturator.loudnessCompensation(0.0), 1.0);
    EXPECT_EQ(saturator.loudnessCompensation(-3.0), 1.0);
    EXPECT_EQ(saturator.loudnessCompensation(1.0), saturator.loudness[100]);
    EXPECT_EQ(saturator.loudnessCompensation(7.0), saturator.loudness[100]);
    // 0.505 maps to index 50.5, so the result is the midpoint of entries 50 and 51. Inputs below 0
    // or above 1 clamp to the table's ends.
    EXPECT_NEAR(saturator.loudnessCompensation(0.505), 0.5 * (saturator.loudness[50] + saturator.loudness[51]), 1e-15);
}

TEST(OversampledSaturator, DriveGainRisesToTwelveDecibels)
{
    EXPECT_EQ(OversampledSaturator::driveGain(0.0), 1.0);
    EXPECT_NEAR(20 * std::log10(OversampledSaturator::driveGain(1.0)), 12.0, 1e-12);
    // A quarter of the amount gives an eighth of the decibels (1.5 dB), so the curve is not linear
    // in dB.
    EXPECT_NEAR(20 * std::log10(OversampledSaturator::driveGain(0.25)), 12.0 * 0.125, 1e-12);
}

TEST(FastTanhAndExp, StayWithinAFewUnitsInTheLastPlace)
{
    double worstUlps = 0.0;
    double worstAt = 0.0;
    for (int exponent = -40; exponent <= 8; ++exponent)
    {
        for (int i = 0; i < 2000; i += 4)
        {
            double values[4];
            double inputs[4];
            for (int l = 0; l < 4; ++l)
            {
                // Magnitudes run from 2^-40 up to just under 2^9, 500 per exponent, with every
                // other lane negative.
                inputs[l] = std::ldexp(1.0 + (i + l) / 2000.0, exponent) * (l % 2 == 0 ? 1.0 : -1.0);
                values[l] = inputs[l];
            }
            korvale::fastmath::tanh4(values);
            for (int l = 0; l < 4; ++l)
            {
                const double expected = std::tanh(inputs[l]);
                const double ulp = std::abs(std::nextafter(expected, 2.0 * expected + 1.0) - expected);
                const double ulps = values[l] == expected ? 0.0 : std::abs(values[l] - expected) / ulp;
                if (ulps > worstUlps)
                {
                    worstUlps = ulps;
                    worstAt = inputs[l];
                }
            }
        }
    }
    EXPECT_LE(worstUlps, 8.0) << "at " << worstAt;

#if defined(__GNUC__)
    double worstExpUlps = 0.0;
    // Steps of 0.01337 across ±700 keep exp(y) within double range. Lane 1 gets -y, but only lane
    // 0 is checked.
    for (double y = -700.0; y <= 700.0; y += 0.01337)
    {
        const double fast = korvale::fastmath::expLanes(korvale::fastmath::Double2 { y, -y })[0];
        const double expected = std::exp(y);
        worstExpUlps = std::max(worstExpUlps, std::abs(fast - expected)
                                                  / std::abs(std::nextafter(expected, 2.0 * expected) - expected));
    }
    EXPECT_LE(worstExpUlps, 4.0);
    EXPECT_EQ(korvale::fastmath::expLanes(korvale::fastmath::Double2 { 0.0, 0.0 })[0], 1.0);
#endif

    // Zero and huge inputs of both signs; 1e6 and -1e300 must saturate to exactly ±1.
    double ends[4] = { 0.0, -0.0, 1e6, -1e300 };
    korvale::fastmath::tanh4(ends);
    EXPECT_EQ(ends[0], 0.0);
    EXPECT_EQ(ends[2], 1.0);
    EXPECT_EQ(ends[3], -1.0);
}
} // namespace
