/*
 * Checks whole-engine behaviour through the EngineHarness helpers (preparedEngine, makeAudio,
 * run). It covers bit-exact pass-through when the settings should leave audio alone, the external
 * key and its listen mode, the bypass fade, hostile input, empty blocks, preparation and
 * re-application of parameters. The engine delays audio by 32 samples. So countDelayMismatches
 * compares each output sample with the input 32 samples earlier, bit for bit, and the first 32
 * outputs with zero.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace engine_test;

namespace
{
// A drum-like test signal: decaying low thumps with a noisy top, at the given peak.
double drum(int c, int n, double sampleRate, double peak)
{
    const double t = n / sampleRate;
    // Each hit restarts every 0.125 s, eight per second at any sample rate.
    const double phase = std::fmod(t, 0.125);
    // The body is a 70 Hz sine decaying from each hit, phase-shifted by c radians per channel so
    // the channels differ.
    const double body = std::exp(-30.0 * phase) * std::sin(2 * pi * 70 * t + c);
    const double noise = std::sin(n * 12.9898 + c * 78.233) * 43758.5453;
    // A value minus its floor, minus 0.5, lies in [-0.5, 0.5), which gives a decaying noise-like
    // top.
    const double top = 0.3 * std::exp(-80.0 * phase) * (noise - std::floor(noise) - 0.5);
    return peak * (0.8 * body + top);
}

template <typename Sample>
bool bitEqual(Sample a, Sample b)
{
    // Comparing the representations rather than with == means -0.0 and 0.0 count as different, so
    // any arithmetic touching the signal shows up.
    return std::memcmp(&a, &b, sizeof(Sample)) == 0;
}

// Counts samples that are not the input delayed by 32 samples, bit for bit.
template <typename Sample>
int countDelayMismatches(const Audio<Sample>& in, const Audio<Sample>& out)
{
    int mismatches = 0;
    for (size_t c = 0; c < in.size(); ++c)
        for (size_t n = 0; n < in[c].size(); ++n)
            if (! bitEqual(out[c][n], n >= 32 ? in[c][n - 32] : Sample(0)))
                ++mismatches;
    return mismatches;
}

enum class Setting
{
    defaultsBelowKnee,
    bypass,
    hostBypass,
    mixZeroLoud
};

struct PassCase
{
    Setting setting;
    double sampleRate;
    std::vector<int> blockSizes;
};

template <typename Sample>
int passThroughMismatches(const PassCase& pc)
{
    CompressorParameters p;
    double peak = 0.7; // under -3 dBFS
    if (pc.setting == Setting::bypass)
    {
        // Bypass must pass audio exactly even with a low threshold, heavy drive and a peak of 3,
        // well above full scale.
        p.bypass = true;
        p.threshold = -40.0;
        p.drive = 80.0;
        peak = 3.0;
    }
    if (pc.setting == Setting::hostBypass)
    {
        p.threshold = -40.0;
        p.air = 60.0;
        peak = 1.5;
    }
    if (pc.setting == Setting::mixZeroLoud)
    {
        p.mix = 0.0;
        p.threshold = -30.0;
        p.drive = 100.0;
        p.warmth = 100.0;
        peak = 40.0;
    }
    auto engine = preparedEngine(pc.sampleRate, 2, p);
    // 50 ms plus 4096 samples, e.g. 2400 + 4096 = 6496 at 48 kHz, so even the largest block fits.
    const int length = static_cast<int>(pc.sampleRate * 0.05) + 4096;
    auto in = makeAudio<Sample>(2, length, [&](int c, int n) { return drum(c, n, pc.sampleRate, peak); });
    auto out = in;
    if (pc.setting == Setting::hostBypass)
    {
        // The host's bypass is first known per block: let its fade run out, then clear the
        // signal memory (reset keeps the ramps where they stand).
        auto warmUp = in;
        run<Sample>(*engine, p, warmUp, { 4096 }, nullptr, true);
        engine->reset();
    }
    // The last argument is the host's bypass flag, true only for the hostBypass case.
    run<Sample>(*engine, p, out, pc.blockSizes, nullptr, pc.setting == Setting::hostBypass);
    return countDelayMismatches(in, out);
}

class DelayedPassThrough : public testing::TestWithParam<PassCase>
{
};

TEST_P(DelayedPassThrough, IsBitExactInFloatAndDouble)
{
    EXPECT_EQ(passThroughMismatches<float>(GetParam()), 0);
    EXPECT_EQ(passThroughMismatches<double>(GetParam()), 0);
}

// Sample rates from 8 kHz to 384 kHz and block sizes of 1, 31 and 4096, or a mixed sequence, test
// the exactness across block edges and rates.
INSTANTIATE_TEST_SUITE_P(Table, DelayedPassThrough,
                         testing::Values(PassCase { Setting::defaultsBelowKnee, 48000.0, { 512 } },
                                         PassCase { Setting::defaultsBelowKnee, 8000.0, { 1 } },
                                         PassCase { Setting::defaultsBelowKnee, 44100.0, { 31 } },
                                         PassCase { Setting::defaultsBelowKnee, 96000.0, { 4096 } },
                                         PassCase { Setting::defaultsBelowKnee, 384000.0, { 1, 4096, 31, 7 } },
                                         PassCase { Setting::bypass, 44100.0, { 31, 4096, 1 } },
                                         PassCase { Setting::hostBypass, 96000.0, { 4096 } },
                                         PassCase { Setting::mixZeroLoud, 48000.0, { 1, 31, 4096 } },
                                         PassCase { Setting::mixZeroLoud, 384000.0, { 4096 } }));

TEST(CompressorEngine, ExternalSourceWithoutKeyReducesNothing)
{
    CompressorParameters p;
    p.threshold = -40.0;
    p.sidechainSource = true;
    // No key at all (nullptr) and an all-zero key must both leave the audio delayed but unchanged,
    // with the key level held at its -240 dB floor.
    for (const bool silentKey : { false, true })
    {
        auto engine = preparedEngine(48000.0, 2, p);
        auto in = makeAudio<double>(2, 9600, [](int c, int n) { return drum(c, n, 48000.0, 0.9); });
        auto out = in;
        auto key = makeAudio<double>(2, 9600, [](int, int) { return 0.0; });
        run(*engine, p, out, { 512 }, silentKey ? &key : nullptr);
        EXPECT_EQ(countDelayMismatches(in, out), 0);
        EXPECT_EQ(engine->gainReductionDisplayDb, 0.0);
        EXPECT_EQ(engine->keyLevelDb, -240.0);
    }
}

TEST(CompressorEngine, ExternalMonoKeyDrivesBothChannelsAndIsHeardInListen)
{
    CompressorParameters p;
    p.threshold = -20.0;
    p.knee = 0.0;
    p.sidechainSource = true;
    auto engine = preparedEngine(48000.0, 2, p);
    auto audio = makeAudio<double>(2, 9600, [](int, int) { return 0.01; });
    // The key has one channel, yet both audio channels must be reduced by the same amount.
    auto key = makeAudio<double>(1, 9600, [](int, int n) { return std::sin(2 * pi * 1000 * n / 48000.0); });
    run(*engine, p, audio, { 256 }, &key);
    // The 0 dBFS key sine is 20 dB over the -20 threshold, which gives 15 dB of reduction, as in
    // the steady-sine test.
    EXPECT_NEAR(engine->gainReductionDisplayDb, 15.0, 0.1);
    // envelope[0] holds the reduction in dB, so the 0.01 input times 10^(-envelope/20) must be the
    // output.
    EXPECT_NEAR(audio[0].back(), 0.01 * std::pow(10.0, -engine->envelope[0] / 20.0), 1e-12);
    EXPECT_EQ(audio[0].back(), audio[1].back());
    EXPECT_NEAR(engine->keyLevelDb, 0.0, 0.01);

    p.sidechainListen = true;
    // The same engine continues, so the last 100 samples come well after the 20 ms ramp has
    // opened.
    run(*engine, p, audio, { 256 }, &key); // the listen ramp takes 20 ms to open
    for (size_t n = audio[0].size() - 100; n < audio[0].size(); ++n)
    {
        // In listen mode the output must be the key sample for sample, at the same index and with
        // no offset.
        EXPECT_EQ(audio[0][n], key[0][n]);
        EXPECT_EQ(audio[1][n], key[0][n]);
    }
}

TEST(CompressorEngine, BypassFadesTheReadOutAndTheAudioOverFiveMilliseconds)
{
    CompressorParameters p;
    p.threshold = -30.0;
    auto engine = preparedEngine(48000.0, 1, p);
    auto loud = makeAudio<double>(1, 9600, [](int, int n) { return 0.9 * std::sin(2 * pi * 500 * n / 48000.0); });
    auto out = loud;
    run(*engine, p, out, { 480 });
    ASSERT_GT(engine->gainReductionDisplayDb, 5.0);

    p.bypass = true;
    auto faded = loud;
    // Blocks of 120 samples put the midpoint of the 240-sample (5 ms at 48 kHz) fade at the end of
    // the first block.
    run(*engine, p, faded, { 120 }); // half way through the 240-sample fade after one block
    EXPECT_EQ(engine->ramps[CompressorEngine::activeRamp].current, 0.0);
    // 240 samples in, the output is the raw input 32 samples late.
    for (size_t n = 240; n < 9600; ++n)
        ASSERT_EQ(faded[0][n], loud[0][n - 32]) << n;
    // The reduction read-out fades to exactly 0 along with the audio.
    EXPECT_EQ(engine->gainReductionDisplayDb, 0.0);
}

TEST(CompressorEngine, HostileInputGivesFiniteOutput)
{
    CompressorParameters p;
    p.threshold = -40.0;
    p.drive = 100.0;
    p.warmth = 100.0;
    p.air = 100.0;
    p.contour = 50.0;
    p.adaptiveRecovery = true;
    p.safetyClip = false;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const bool doublePrecision : { false, true })
    {
        auto engine = preparedEngine(44100.0, 2, p);
        const auto signal = [&](int c, int n) {
            // Seven values cycle through NaN, both infinities, huge magnitudes and a subnormal
            // (3e-310). Channel 1 is offset by one sample so the channels never match.
            const double values[] = { nan, inf, -inf, 1e300, -1e30, 0.5, 3e-310 };
            // After 2000 samples a plain sine follows, so the engine must also recover from the
            // poisoned state.
            return n < 2000 ? values[(n + c) % 7] : std::sin(n * 0.01);
        };
        auto key = makeAudio<double>(2, 6000, signal);
        bool finite = true;
        if (doublePrecision)
        {
            auto audio = makeAudio<double>(2, 6000, signal);
            run(*engine, p, audio, { 31 }, &key);
            for (const auto& ch : audio)
                finite = finite && std::all_of(ch.begin(), ch.end(), [](double v) {
                             // Beyond being finite, the output must stay under 1e8, so no runaway
                             // gain slips through.
                             return std::isfinite(v) && std::abs(v) < 1e8;
                         });
        }
        else
        {
            auto audio = makeAudio<float>(2, 6000, signal);
            auto keyFloat = makeAudio<float>(2, 6000, signal);
            run(*engine, p, audio, { 31 }, &keyFloat);
            for (const auto& ch : audio)
                finite = finite && std::all_of(ch.begin(), ch.end(), [](float v) {
                             return std::isfinite(v) && std::abs(v) < 1e8f;
                         });
        }
        EXPECT_TRUE(finite);
        EXPECT_TRUE(std::isfinite(engine->gainReductionDisplayDb));
        EXPECT_TRUE(std::isfinite(engine->detectorLevelDb));
    }
}

TEST(CompressorEngine, EmptyBlockChangesNothing)
{
    CompressorParameters p;
    p.threshold = -30.0;
    auto engine = preparedEngine(48000.0, 2, p);
    auto audio = makeAudio<double>(2, 4800, [](int, int n) { return std::sin(n * 0.05); });
    run(*engine, p, audio, { 480 });
    const double readOut = engine->gainReductionDisplayDb;
    const double key = engine->keyLevelDb;
    const auto peak = engine->inputPeak;
    double* channels[2] = { audio[0].data(), audio[1].data() };
    // One call has zero samples and one has zero channels. Neither may move the read-outs or the
    // peak.
    engine->process(channels, 2, 0, nullptr, 0);
    engine->process(channels, 0, 64, nullptr, 0);
    EXPECT_EQ(engine->gainReductionDisplayDb, readOut);
    EXPECT_EQ(engine->keyLevelDb, key);
    EXPECT_EQ(engine->inputPeak, peak);
}

TEST(CompressorEngine, PreparationClampsRateAndSetsLengths)
{
    struct RateCase
    {
        double requested, used;
    };
    // Requested rates are clamped to 8 kHz to 768 kHz, and NaN falls back to 48 kHz. A request for
    // 5 channels yields 2.
    for (const auto rc : { RateCase { 4000.0, 8000.0 }, RateCase { 1e6, 768000.0 },
                           RateCase { std::numeric_limits<double>::quiet_NaN(), 48000.0 } })
    {
        auto engine = preparedEngine(rc.requested, 5, {});
        EXPECT_EQ(engine->sampleRate, rc.used);
        EXPECT_EQ(engine->channelCount, 2);
    }
    auto engine = preparedEngine(48000.0, 1, {});
    // At 48 kHz the ramp lengths are 960, 480 and 240 samples, i.e. 20, 10 and 5 ms.
    EXPECT_EQ(engine->ramps[CompressorEngine::thresholdRamp].length, 960);
    EXPECT_EQ(engine->ramps[CompressorEngine::sourceRamp].length, 480);
    EXPECT_EQ(engine->ramps[CompressorEngine::activeRamp].length, 240);
    EXPECT_EQ(engine->ramps[CompressorEngine::safetyClipRamp].length, 240);
    EXPECT_EQ(engine->holdLength, 480);
    EXPECT_EQ(engine->samplesPerRecord, 480);
    EXPECT_EQ(engine->channelCount, 1);

    CompressorParameters p;
    p.sidechainHPF = 400.0;
    engine->prepare(8000.0, 2, p);
    // Re-preparing at 8 kHz with a 400 Hz key filter sets the ramp's current value straight to
    // tan(π × 400 / 8000), without ramping toward it.
    EXPECT_NEAR(engine->ramps[CompressorEngine::keyFilterRamp].current, std::tan(pi * 400.0 / 8000.0), 1e-15);
}

// A block's parameters are applied again only when they or the host's bypass differ from the
// last block's; whatever set the ramps meanwhile (a new preparation) must not be mistaken for
// them. Each step names the threshold and active targets it must leave.
TEST(CompressorEngine, ParametersOfABlockAreAppliedWhenAnythingSetTheRampsOtherwise)
{
    CompressorParameters quiet;
    quiet.threshold = -10.0;
    CompressorParameters hard = quiet;
    hard.threshold = -40.0;
    auto engine = preparedEngine(48000.0, 2, quiet);
    const auto expectTargets = [&](double threshold, double active, const char* step) {
        EXPECT_EQ(engine->ramps[CompressorEngine::thresholdRamp].target, threshold) << step;
        EXPECT_EQ(engine->ramps[CompressorEngine::activeRamp].target, active) << step;
    };
    auto audio = makeAudio<double>(2, 64, [](int, int n) { return 0.5 * std::sin(0.1 * n); });

    // The second argument is the host's bypass flag. While it is set the active target drops to 0.
    engine->updateParameters(hard, false);
    expectTargets(-40.0, 1.0, "first block");
    run(*engine, hard, audio, { 64 });
    engine->updateParameters(hard, true);
    expectTargets(-40.0, 0.0, "the host bypasses");
    engine->updateParameters(hard, false);
    expectTargets(-40.0, 1.0, "the host bypass ends");

    // Preparing with quiet moves the threshold target back to -10 dB, although the last block used
    // hard.
    engine->prepare(48000.0, 2, quiet);
    expectTargets(-10.0, 1.0, "prepared with other parameters");
    // hard equals the last block's parameters, yet it must be applied again because the
    // preparation changed the ramps in between.
    engine->updateParameters(hard, false);
    expectTargets(-40.0, 1.0, "the block's parameters after the preparation");
}
} // namespace
