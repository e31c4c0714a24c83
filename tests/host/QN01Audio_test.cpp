// Audio through the built QN-01 module, as a host runs it.
#include "host/HostAllocation.h"
#include "host/PluginHost.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using korvale::test::PluginHost;
constexpr double pi = 3.14159265358979323846;

// EXPECT is used rather than ASSERT because this helper returns a value. Callers assert on the
// result themselves.
std::unique_ptr<PluginHost> loadModule()
{
    juce::String error;
    auto host = PluginHost::load(QN01_VST3_BUNDLE, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

// The input buses are ordered main then key, so the key's channels follow the two main channels in
// a processed buffer. A disabled key still gives a second, disabled input bus. The result is
// whether the plug-in accepted the layout.
bool useSidechain(PluginHost& host, const juce::AudioChannelSet& key)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.inputBuses.add(key);
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    return host.instance().setBusesLayout(layout);
}

// Runs the buffer in blocks whose sizes cycle through sizes (the host may change them).
template <typename Sample>
void processInBlocks(PluginHost& host, juce::AudioBuffer<Sample>& buffer, const std::vector<int>& sizes,
                     bool hostBypassed = false)
{
    size_t which = 0;
    for (int start = 0; start < buffer.getNumSamples();)
    {
        // The sizes cycle and the last block is trimmed. With sizes {31, 4096} and 5000 samples,
        // the blocks are 31, 4096, 31 and 842.
        const int length = std::min(sizes[which++ % sizes.size()], buffer.getNumSamples() - start);
        juce::AudioBuffer<Sample> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        // length is passed as the block size, so PluginHost::process runs each slice as one block
        // and the host's block size really changes from call to call.
        host.process(block, length, hostBypassed);
        start += length;
    }
}

// Builds a drum-like signal that retriggers every 0.125 s. It mixes a decaying 70 Hz sine with a
// faster-decaying pseudo-random noise taken from the fractional part of a scaled sine. The channel
// index offsets both the sine phase and the noise, so the channels differ. The raw value never
// exceeds 0.9 in magnitude, so the output peaks at no more than 0.9 × peak.
template <typename Sample>
juce::AudioBuffer<Sample> drumBuffer(int channels, int length, double sampleRate, double peak)
{
    juce::AudioBuffer<Sample> buffer(channels, length);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
        {
            const double t = n / sampleRate;
            const double phase = std::fmod(t, 0.125);
            const double noise = std::sin(n * 12.9898 + c * 78.233) * 43758.5453;
            const double value = 0.8 * std::exp(-30.0 * phase) * std::sin(2 * pi * 70 * t + c)
                                 + 0.2 * std::exp(-80.0 * phase) * (noise - std::floor(noise) - 0.5);
            buffer.setSample(c, n, static_cast<Sample>(peak * value));
        }
    return buffer;
}

// Counts output samples that are not the input delayed by exactly 32 samples. memcmp compares bit
// patterns, so a -0.0 against a 0.0 counts as a mismatch and equal NaNs do not. from skips leading
// samples.
template <typename Sample>
int delayMismatches(const juce::AudioBuffer<Sample>& in, const juce::AudioBuffer<Sample>& out, int channels,
                    int from = 0)
{
    int mismatches = 0;
    for (int c = 0; c < channels; ++c)
        for (int n = from; n < in.getNumSamples(); ++n)
        {
            // Before the delay has filled, the output must be an exact zero.
            const Sample expected = n >= 32 ? in.getSample(c, n - 32) : Sample(0);
            const Sample actual = out.getSample(c, n);
            if (std::memcmp(&expected, &actual, sizeof(Sample)) != 0)
                ++mismatches;
        }
    return mismatches;
}

// Each setting is one way the module is expected to pass audio through unchanged, apart from its
// 32-sample delay.
enum class Setting
{
    defaults,
    bypass,
    hostBypass,
    mixZero
};

struct PassCase
{
    Setting setting;
    double sampleRate;
    std::vector<int> blockSizes;
};

class QN01AudioPassThrough : public testing::TestWithParam<PassCase>
{
protected:
    template <typename Sample>
    void check(bool doublePrecision)
    {
        const auto pc = GetParam();
        auto host = loadModule();
        ASSERT_NE(host, nullptr);
        double peak = 0.7; // under -3 dBFS: below the default knee
        // Settings other than defaults use a -40 threshold, full drive and a peak of 4.0. An exact
        // delayed copy then cannot come from settings that merely leave the audio alone.
        if (pc.setting != Setting::defaults)
        {
            ASSERT_TRUE(host->setFromText("threshold", "-40"));
            ASSERT_TRUE(host->setFromText("drive", "100"));
            ASSERT_TRUE(host->setFromText("air", "50"));
            peak = 4.0;
        }
        if (pc.setting == Setting::bypass)
        {
            ASSERT_TRUE(host->setNormalised("bypass", 1.0f));
        }
        if (pc.setting == Setting::mixZero)
        {
            ASSERT_TRUE(host->setFromText("mix", "0"));
        }
        // A maximum block of 4096 covers the largest size in the table.
        ASSERT_TRUE(host->prepare(pc.sampleRate, 4096, doublePrecision));

        // The buffer holds 30 ms of audio plus 5000 samples. At 44100 Hz that is 1323 + 5000 =
        // 6323 samples.
        auto input = drumBuffer<Sample>(2, static_cast<int>(pc.sampleRate * 0.03) + 5000, pc.sampleRate, peak);
        auto output = input;
        processInBlocks(*host, output, pc.blockSizes, pc.setting == Setting::hostBypass);
        // The host's bypass is first known with a block, so it fades in over 5 ms.
        const int from = pc.setting == Setting::hostBypass ? 32 + static_cast<int>(0.005 * pc.sampleRate) : 0;
        EXPECT_EQ(delayMismatches(input, output, 2, from), 0);
    }
};

TEST_P(QN01AudioPassThrough, IsTheInputDelayedBitForBitInFloat)
{
    check<float>(false);
}

TEST_P(QN01AudioPassThrough, IsTheInputDelayedBitForBitInDouble)
{
    check<double>(true);
}

// The cases span 8 kHz to 384 kHz and block sizes from 1 to 4096. Some of them change size between
// blocks.
INSTANTIATE_TEST_SUITE_P(Table, QN01AudioPassThrough,
                         testing::Values(PassCase { Setting::defaults, 8000.0, { 1 } },
                                         PassCase { Setting::defaults, 44100.0, { 31 } },
                                         PassCase { Setting::defaults, 96000.0, { 4096 } },
                                         PassCase { Setting::defaults, 384000.0, { 4096, 1, 31, 600 } },
                                         PassCase { Setting::bypass, 44100.0, { 31, 4096 } },
                                         PassCase { Setting::hostBypass, 48000.0, { 512 } },
                                         PassCase { Setting::mixZero, 96000.0, { 1, 4096, 31 } }));

// Static gain reduction of the soft-knee curve, written out independently.
double curveReduction(double levelDb, double threshold, double ratio, double knee)
{
    // The knee is centred on the threshold, and the reduction rises quadratically across it. For
    // threshold -20, ratio 4, knee 6 and a level of -19, over is 1, which lies inside ±3, so the
    // reduction is (1 + 3)² × 0.75 / 12 = 1 dB.
    const double slope = 1.0 - 1.0 / ratio;
    const double over = levelDb - threshold;
    if (knee <= 0.0)
        return std::max(over, 0.0) * slope;
    if (over <= -knee / 2)
        return 0.0;
    if (over >= knee / 2)
        return over * slope;
    return (over + knee / 2) * (over + knee / 2) * slope / (2 * knee);
}

// The last output sample of one second of a steady level.
double settledOutput(PluginHost& host, double level)
{
    // The preparation is at 48 kHz with 512-sample blocks in double precision. One second of
    // constant input lets the fast attack and release settle, and only channel 0's last sample is
    // read.
    EXPECT_TRUE(host.prepare(48000.0, 512, true));
    juce::AudioBuffer<double> buffer(2, 48000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), level, buffer.getNumSamples());
    host.process(buffer, 512);
    return buffer.getSample(0, buffer.getNumSamples() - 1);
}

TEST(QN01Audio, SteadyLevelsFollowTheGainCurve)
{
    struct LawCase
    {
        const char* threshold;
        const char* ratio;
        const char* knee;
        double levelDb;
    };
    for (const auto& lc : { LawCase { "-20", "4", "0", -6.0 }, LawCase { "-20", "4", "6", -19.0 },
                            LawCase { "-30", "10", "12", -27.0 }, LawCase { "-12", "2", "24", -3.0 } })
    {
        auto host = loadModule();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->setFromText("threshold", lc.threshold));
        ASSERT_TRUE(host->setFromText("ratio", lc.ratio));
        ASSERT_TRUE(host->setFromText("knee", lc.knee));
        ASSERT_TRUE(host->setFromText("attack", "1"));
        ASSERT_TRUE(host->setFromText("release", "10"));
        // Converts the level from dB to a linear value. For example, -6 dB becomes about 0.501.
        const double level = std::pow(10.0, lc.levelDb / 20.0);
        const double reduction =
            curveReduction(lc.levelDb, std::atof(lc.threshold), std::atof(lc.ratio), std::atof(lc.knee));
        // The expected output is the input level lowered by the curve's reduction. With threshold
        // -20, ratio 4, no knee and a level of -6, over is 14 and the reduction is 10.5 dB.
        EXPECT_NEAR(settledOutput(*host, level), level * std::pow(10.0, -reduction / 20.0), 1e-9) << lc.threshold;
    }
}

TEST(QN01Audio, SafetyClipBendsLevelsAboveMinusOneDecibel)
{
    struct Point
    {
        double in, out, tolerance;
    };
    // A level of 0.85 is about -1.4 dBFS and must pass exactly, with zero tolerance. The other
    // points lie above -1 dBFS and are bent below 1.0.
    for (const auto& point : { Point { 2.0, 0.99999999970, 5e-11 }, Point { 1.0, 0.97407359, 5e-9 },
                               Point { 0.95, 0.94488151, 5e-9 }, Point { 0.85, 0.85, 0.0 } })
    {
        auto host = loadModule();
        ASSERT_NE(host, nullptr);
        // Ratio 1 makes the slope 0 in curveReduction's law, so only the safety clip should shape
        // the level.
        ASSERT_TRUE(host->setFromText("ratio", "1"));
        ASSERT_TRUE(host->setNormalised("safetyClip", 1.0f));
        EXPECT_NEAR(settledOutput(*host, point.in), point.out, point.tolerance) << point.in;
    }
}

TEST(QN01Audio, DriveCompensationRatiosKeepAQuietSineLevel)
{
    struct DriveCase
    {
        const char* drive;
        double ratio;
    };
    // Quiet enough for the curve to stay linear, so the ratio is the compensation gain.
    for (const auto& dc :
         { DriveCase { "50", 1.0390246 }, DriveCase { "75", 1.1274903 }, DriveCase { "100", 1.4262181 } })
    {
        // energy is indexed by the compensation flag: [0] holds the uncompensated run and [1] the
        // compensated one.
        double energy[2] {};
        for (const bool compensated : { false, true })
        {
            auto host = loadModule();
            ASSERT_NE(host, nullptr);
            ASSERT_TRUE(host->setFromText("ratio", "1"));
            ASSERT_TRUE(host->setFromText("drive", dc.drive));
            ASSERT_TRUE(host->setNormalised("driveComp", compensated ? 1.0f : 0.0f));
            ASSERT_TRUE(host->prepare(48000.0, 512, true));
            juce::AudioBuffer<double> buffer(2, 9600);
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample(c, n, 0.001 * std::sin(2 * pi * 1000 * n / 48000.0));
            host->process(buffer, 512);
            // The first 4800 samples, 0.1 s, are skipped so that only settled output is summed.
            for (int n = 4800; n < buffer.getNumSamples(); ++n)
                energy[compensated] += buffer.getSample(0, n) * buffer.getSample(0, n);
        }
        // The square root of the energy ratio is the RMS ratio, which is the compensation gain at
        // this level.
        EXPECT_NEAR(std::sqrt(energy[1] / energy[0]), dc.ratio, 1e-4) << dc.drive;
    }
}

TEST(QN01Audio, ExternalSourceListensOnlyToTheSidechainBus)
{
    struct KeyCase
    {
        juce::AudioChannelSet keyBus;
        double keyLevel;
        bool expectReduction;
    };
    // The three cases are no key bus, a silent stereo key and a full-scale mono key. Only the last
    // one should cause gain reduction.
    for (const auto& kc : { KeyCase { juce::AudioChannelSet::disabled(), 0.0, false },
                            KeyCase { juce::AudioChannelSet::stereo(), 0.0, false },
                            KeyCase { juce::AudioChannelSet::mono(), 1.0, true } })
    {
        auto host = loadModule();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->setFromText("threshold", "-40"));
        ASSERT_TRUE(host->setNormalised("sidechainSource", 1.0f));
        ASSERT_TRUE(useSidechain(*host, kc.keyBus));
        ASSERT_TRUE(host->prepare(48000.0, 512, false));

        // A disabled bus has no channels, so the buffer then holds only the two main channels.
        const int keyChannels = kc.keyBus.size();
        auto input = drumBuffer<float>(2, 24000, 48000.0, 0.9);
        juce::AudioBuffer<float> buffer(2 + keyChannels, input.getNumSamples());
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom(c, 0, input, c, 0, input.getNumSamples());
        for (int c = 2; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample(c, n, static_cast<float>(kc.keyLevel * std::sin(2 * pi * 1000 * n / 48000.0)));
        host->process(buffer, 512);

        if (kc.expectReduction)
        {
            // The output is compared with the input sample 32 earlier, to account for the delay.
            // It must be less than half as loud.
            EXPECT_LT(std::abs(buffer.getSample(0, 23990)), 0.5 * std::abs(input.getSample(0, 23990 - 32)));
        }
        else
        {
            EXPECT_EQ(delayMismatches(input, buffer, 2), 0); // never falls back to the track itself
        }
    }
}

TEST(QN01Audio, HostileInputGivesFiniteOutput)
{
    for (const bool doublePrecision : { false, true })
    {
        auto host = loadModule();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->setFromText("threshold", "-40"));
        ASSERT_TRUE(host->setFromText("drive", "100"));
        ASSERT_TRUE(host->setFromText("warmth", "100"));
        ASSERT_TRUE(host->setFromText("air", "100"));
        ASSERT_TRUE(host->prepare(44100.0, 512, doublePrecision));
        // The first 3000 samples cycle through these six values, shifted by one per channel. After
        // that comes a plain sine, so recovery is tested too.
        const double values[] = { std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  1e30,
                                  -1e12,
                                  0.25 };
        bool finite = true;
        const auto fill = [&](auto& buffer) {
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < buffer.getNumSamples(); ++n)
                    buffer.setSample(c, n,
                                     static_cast<std::remove_reference_t<decltype(*buffer.getReadPointer(0))>>(
                                         n < 3000 ? values[(n + c) % 6] : std::sin(n * 0.02)));
        };
        if (doublePrecision)
        {
            juce::AudioBuffer<double> buffer(2, 6000);
            fill(buffer);
            host->process(buffer, 512);
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < buffer.getNumSamples(); ++n)
                    finite = finite && std::isfinite(buffer.getSample(c, n)) && std::abs(buffer.getSample(c, n)) < 1e8;
        }
        else
        {
            juce::AudioBuffer<float> buffer(2, 6000);
            fill(buffer);
            host->process(buffer, 512);
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < buffer.getNumSamples(); ++n)
                    finite = finite && std::isfinite(buffer.getSample(c, n)) && std::abs(buffer.getSample(c, n)) < 1e8f;
        }
        EXPECT_TRUE(finite) << doublePrecision;
    }
}

TEST(QN01Audio, ProcessingAllocatesNothingOfItsOwn)
{
    if (! korvale::test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    auto host = loadModule();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->setFromText("threshold", "-30"));
    ASSERT_TRUE(host->setFromText("drive", "80"));
    ASSERT_TRUE(host->setFromText("warmth", "60"));
    ASSERT_TRUE(host->setFromText("sidechainHPF", "120"));
    ASSERT_TRUE(useSidechain(*host, juce::AudioChannelSet::stereo()));
    ASSERT_TRUE(host->prepare(48000.0, 512, false));
    // The buffer has four channels: two main channels, then the stereo key bus.
    auto buffer = drumBuffer<float>(4, 512, 48000.0, 1.0);

    constexpr int blocks = 20;
    const long allocations = korvale::test::allocationsWhileHosted(*host, buffer, 512, blocks);
    // Neither the module nor its VST3 wrapper allocates per block (JUCE 7.0.5's wrapper
    // copied each input bus's channel mapping every block; the modules' copy reads it).
    EXPECT_EQ(allocations, 0);
}
} // namespace
