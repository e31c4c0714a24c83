/*
 * Tests the QN-02 module loaded from its built VST3 bundle through a host: its identity, latency
 * and flags, its parameter list and text parsing, state moved between instances, and then the
 * audio path checked sample by sample. Every test gets a freshly loaded host from the QN02Module
 * fixture, and its prepare deactivates the module first so each call really reactivates it. The
 * seeded generators noise and hits give the same material on each run, and expectedHitGainDb
 * models the strike and body gain that the envelope test compares with. Two parameterised suites
 * run the neutral settings and odd rate and block size pairs.
 */
#include "host/HostAllocation.h"
#include "host/ModuleIdentity.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using korvale::test::PluginHost;

// The name and plug-in code that both factory tests expect, once from the host's description and
// once from the bundle's factory classes.
const korvale::test::ModuleIdentity qn02Identity { "QN-02 Transient Shaper", 0x516E3032u }; // plug-in code 'Qn02'

// Lookahead plus the drive stage's 32 samples, at 48 kHz.
constexpr int latencyAt48k = 224;

// Fixture giving each test its own host of the QN-02 bundle, through the host member that
// ModuleTest provides.
class QN02Module : public korvale::test::ModuleTest
{
protected:
    QN02Module() : ModuleTest(QN02_VST3_BUNDLE) {}

    // Wraps setFromText in an assertion that names the parameter id, so a text the controller
    // rejects fails the test.
    void set(const char* id, const char* text) { ASSERT_TRUE(host->setFromText(id, text)) << id; }

    // JUCE's VST3 hosting skips a prepare at the rate and block size it already runs at,
    // even when the precision changes, so every prepare here starts from an inactive module.
    bool prepare(double rate, int blockSize, bool doublePrecision = false)
    {
        host->instance().releaseResources();
        return host->prepare(rate, blockSize, doublePrecision);
    }
};

// Fills every channel with uniform values in [-level, level); a fixed seed gives the same samples
// each run, and float and double buffers receive the same values cast from double.
template <typename Sample>
juce::AudioBuffer<Sample> noise(int channels, int samples, double level, int seed)
{
    juce::AudioBuffer<Sample> buffer(channels, samples);
    juce::Random random(seed);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i, static_cast<Sample>((random.nextDouble() * 2.0 - 1.0) * level));
    return buffer;
}

// Bursts of noise that start abruptly and decay, one every 250 ms: every burst is a hit.
template <typename Sample>
juce::AudioBuffer<Sample> hits(int channels, int samples, double sampleRate)
{
    // Seed 3 keeps the hits identical between the float and double passes of one test.
    auto buffer = noise<Sample>(channels, samples, 0.8, 3);
    // At 48 kHz the period is 12000 samples, so one second holds four hits.
    const int period = static_cast<int>(0.25 * sampleRate);
    // Each sample is scaled by exp(-n / (0.03 x rate)), with n its place within its period, so the
    // level jumps back to full at the start of every period and decays with a 30 ms time constant
    // (1440 samples at 48 kHz).
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i,
                             static_cast<Sample>(buffer.getSample(c, i)
                                                 * std::exp(-static_cast<double>(i % period) / (0.03 * sampleRate))));
    return buffer;
}

TEST_F(QN02Module, FactoryDescribesTheProduct)
{
    korvale::test::expectDescription(*host, qn02Identity);
}

TEST_F(QN02Module, FactoryClassesCarryTheProductIdentity)
{
    korvale::test::expectFactoryClasses(QN02_VST3_BUNDLE, qn02Identity);
}

TEST_F(QN02Module, ReportsNoLatencyUntilPreparedThenLookaheadPlusDriveStage)
{
    auto& plugin = host->instance();
    // A module that has not been prepared yet reports no latency.
    EXPECT_EQ(plugin.getLatencySamples(), 0);

    struct Case
    {
        double rate;
        int latency;
    };
    // ceil(0.004 x rate) + 32, the rate clamped to 8 kHz .. 384 kHz.
    const Case cases[] = { { 44100.0, 209 }, { 48000.0, 224 }, { 96000.0, 416 },
                           { 22050.0, 121 }, { 4000.0, 64 },   { 768000.0, 1568 } };

    // Worked rows: 44100 x 0.004 = 176.4, rounded up to 177, plus 32 gives 209; 4000 Hz is raised
    // to 8 kHz, giving 32 + 32 = 64; 768 kHz is lowered to 384 kHz, giving 1536 + 32 = 1568.
    for (const auto& c : cases)
    {
        // The module announces its new latency from its own message thread; a host reads it
        // again when it next activates the module at this rate.
        ASSERT_TRUE(prepare(c.rate, 256));
        // The first prepare only lets the module announce the new value, and the second is the
        // activation at which the host reads it, so a single prepare would still show the previous
        // rate's latency.
        ASSERT_TRUE(prepare(c.rate, 256));
        EXPECT_EQ(plugin.getLatencySamples(), c.latency) << c.rate;
    }

    ASSERT_TRUE(prepare(48000.0, 256));
    // After a 48 kHz prepare the tail is 20 ms, and the remaining flags do not depend on the rate.
    EXPECT_DOUBLE_EQ(plugin.getTailLengthSeconds(), 0.02);
    EXPECT_TRUE(plugin.supportsDoublePrecisionProcessing());
    EXPECT_FALSE(plugin.acceptsMidi());
    EXPECT_TRUE(plugin.hasEditor());
}

TEST_F(QN02Module, ExposesTheParametersInHostOrder)
{
    struct Expected
    {
        const char* id;
        const char* name;
        const char* defaultText;
        const char* label;
    };
    // The rows follow the host's parameter order, so row i must describe parameters[i].
    const Expected expected[] = {
        { "strike", "Strike", "0.0 dB", "dB" },
        { "body", "Body", "0.0 dB", "dB" },
        { "tail", "Tail", "0.0 dB", "dB" },
        { "amount", "Amount", "100.0 %", "%" },
        { "contour", "Contour", "0.0 %", "%" },
        { "drive", "Drive", "0.0 %", "%" },
        { "strikeTime", "Strike length", "20.0 ms", "ms" },
        { "bodyTime", "Body length", "90 ms", "ms" },
        { "tailTime", "Tail reach", "300 ms", "ms" },
        { "input", "Input", "0.0 dB", "dB" },
        { "mix", "Mix", "100.0 %", "%" },
        { "output", "Output", "0.0 dB", "dB" },
        { "bypass", "Bypass", "Off", "" },
        { "focus", "Focus", "Full", "" },
        { "driveTarget", "Drive Target", "All", "" },
        { "externalTrigger", "External Trigger", "Off", "" },
        { "delta", "Delta", "Off", "" },
        { "safetyClip", "Safety Clip", "Off", "" },
        { "sensitivity", "Sensitivity", "50 %", "%" },
        { "driveComp", "Drive Comp", "On", "" },
    };

    const auto& parameters = host->instance().getParameters();
    // The count must be checked first, because the loop indexes both arrays up to 19.
    ASSERT_EQ(parameters.size(), 20);

    for (int i = 0; i < 20; ++i)
    {
        // Only hosted parameters carry the VST3 parameter id, so any other kind fails here.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[i]);
        ASSERT_NE(hosted, nullptr);
        const auto& e = expected[i];
        // vst3ParameterId turns the module's string id into the id that the wrapper reports.
        EXPECT_EQ(hosted->getParameterID(), juce::String(PluginHost::vst3ParameterId(e.id))) << e.id;
        EXPECT_EQ(hosted->getName(64), e.name) << i;
        EXPECT_EQ(hosted->getText(hosted->getValue(), 64), e.defaultText) << e.id;
        EXPECT_EQ(hosted->getLabel(), e.label) << e.id;
    }

    // The lookup by id must return the same object as index 12 in host order.
    EXPECT_EQ(host->parameter("bypass"), parameters[12]);
}

TEST_F(QN02Module, TextsRoundTripThroughTheController)
{
    struct Case
    {
        const char* id;
        const char* typed;
        const char* shown;
    };
    // The order matters: "abc" follows "12 MS" and "x" follows "80 %", so the expected 20.0 ms and
    // 50 % show that unreadable text sets the default rather than keeping the last value; 299.6
    // shows as 300 ms because the text rounds to whole milliseconds.
    const Case cases[] = {
        { "strikeTime", "12 MS", "12.0 ms" }, { "strikeTime", "abc", "20.0 ms" }, { "body", "-6db", "-6.0 dB" },
        { "tailTime", "299.6", "300 ms" },    { "sensitivity", "80 %", "80 %" },  { "sensitivity", "x", "50 %" },
    };

    for (const auto& c : cases)
    {
        set(c.id, c.typed);
        auto* p = host->parameter(c.id);
        EXPECT_EQ(p->getText(p->getValue(), 64), c.shown) << c.id << " " << c.typed;
    }
}

TEST_F(QN02Module, StateRoundTripsBetweenInstances)
{
    set("tailTime", "640");
    set("focus", "Mid");
    set("driveComp", "Off");
    // The state is taken after all three changes, and each one differs from its default.
    const auto state = host->saveState();

    // loadAnotherWith hands the saved state to a second instance, which is compared parameter by
    // parameter through the shown text.
    auto other = loadAnotherWith(state);
    ASSERT_NE(other, nullptr);
    for (const char* id : { "tailTime", "focus", "driveComp" })
    {
        auto* mine = host->parameter(id);
        auto* theirs = other->parameter(id);
        EXPECT_EQ(theirs->getText(theirs->getValue(), 64), mine->getText(mine->getValue(), 64)) << id;
    }
}

// Each case leaves the audio untouched apart from the latency, with hits in the signal.
struct NeutralCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    // When true, the host's bypass flag is passed to process instead of any parameter.
    bool hostBypass;
};

// Host bypass is first known per block, so it fades the processed signal out over 20 ms.
constexpr int bypassFadeAt48k = 960;

// Parameterised over NeutralCase; each case runs on a fresh fixture, so settings from one case
// never leak into the next.
class QN02ModuleNeutral : public QN02Module, public testing::WithParamInterface<NeutralCase>
{
};

template <typename Sample>
void expectDelayedPassThrough(PluginHost& host, bool doublePrecision, bool hostBypass)
{
    // The same deactivate-then-prepare order as QN02Module::prepare, so switching between float
    // and double precision really takes effect.
    host.instance().releaseResources();
    ASSERT_TRUE(host.prepare(48000.0, 512, doublePrecision));
    auto buffer = hits<Sample>(2, 48000, 48000.0);
    const auto input = buffer;
    // One second holding four hits, processed in 512-sample blocks.
    host.process(buffer, 512, hostBypass);

    for (int c = 0; c < 2; ++c)
    {
        // The first 224 output samples come out of the empty delay line and must be exactly zero.
        for (int i = 0; i < latencyAt48k; ++i)
            ASSERT_EQ(buffer.getSample(c, i), Sample(0)) << c << " " << i;
        // With host bypass the samples before 960 fall inside the fade and are skipped; every
        // later sample must equal the input 224 samples earlier, bit for bit.
        for (int i = hostBypass ? bypassFadeAt48k : latencyAt48k; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ(buffer.getSample(c, i), input.getSample(c, i - latencyAt48k)) << c << " " << i;
    }
}

// Each case sets gains that would change the sound, together with the setting that is meant to
// neutralise them.
TEST_P(QN02ModuleNeutral, PassesAudioBitExactDelayedByTheLatency)
{
    for (const auto& [id, text] : GetParam().settings)
        set(id, text);
    expectDelayedPassThrough<float>(*host, false, GetParam().hostBypass);
    expectDelayedPassThrough<double>(*host, true, GetParam().hostBypass);
}

// Test names come from each case's name field; TriggerWithoutBus turns on external trigger while
// the layout has no second input bus.
INSTANTIATE_TEST_SUITE_P(
    Table, QN02ModuleNeutral,
    testing::Values(
        NeutralCase { "Defaults", {}, false },
        NeutralCase {
            "AmountZero", { { "strike", "12" }, { "body", "-24" }, { "tail", "12" }, { "amount", "0" } }, false },
        NeutralCase { "MixZero", { { "strike", "12" }, { "body", "-24" }, { "drive", "100" }, { "mix", "0" } }, false },
        NeutralCase { "BypassParameter", { { "strike", "12" }, { "drive", "100" }, { "bypass", "On" } }, false },
        NeutralCase { "HostBypass", { { "strike", "12" }, { "output", "-12" } }, true },
        NeutralCase {
            "TriggerWithoutBus", { { "strike", "12" }, { "tail", "-24" }, { "externalTrigger", "On" } }, false }),
    [](const testing::TestParamInfo<NeutralCase>& info) { return std::string(info.param.name); });

TEST_F(QN02Module, DeltaOnNeutralSettingsIsSilent)
{
    set("delta", "On");
    // In double precision the difference between the processed and the dry signal must come out
    // exactly zero, so a magnitude of 0.0 means every sample is zero.
    ASSERT_TRUE(prepare(48000.0, 512, true));
    auto buffer = hits<double>(2, 24000, 48000.0);
    host->process(buffer, 512);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(buffer.getMagnitude(c, 0, buffer.getNumSamples()), 0.0) << c;
}

// The shaping gain that a hit at time 0 should get from strike and body, in dB: the target
// curve and its two 0.4 ms smoothing stages, from the published formulas.
std::vector<double> expectedHitGainDb(double rate, int samples, double strikeDb, double bodyDb)
{
    // Quintic ramp: its input is clamped to 0..1, it goes from 0 to 1, and it is flat at both
    // ends.
    const auto s5 = [](double x) {
        x = std::clamp(x, 0.0, 1.0);
        return 6 * std::pow(x, 5) - 15 * std::pow(x, 4) + 10 * std::pow(x, 3);
    };
    const double preRoll = 0.0035, strike = 0.020, body = 0.090, c = 0.5;
    // With strike 20 ms and c 0.5 this is min(max(0.03, 0.004), 0.012) = 12 ms, the width of each
    // crossfade.
    const double f = std::min(std::max(1.5 * strike, 0.004), 0.004 + 0.016 * c);
    // Coefficient of a one-pole smoother with a 0.4 ms time constant, which is 19.2 samples at 48
    // kHz.
    const double a = std::exp(-1.0 / (rate * 0.0004));
    double stage1 = 0.0, stage2 = 0.0;
    std::vector<double> gains;

    for (int i = 0; i < samples; ++i)
    {
        // Sample 0 lies 3.5 ms before the hit, which is 168 samples at 48 kHz.
        const double t = -preRoll + i / rate;
        const double w0 = 1.0 - s5((std::max(0.0, t) - (strike - f / 2)) / f);
        // w0 falls from 1 to 0 between 14 and 26 ms and w1 between 104 and 116 ms; the factor (1 -
        // w0) makes the body weight rise as the strike weight falls.
        const double w1 = (1.0 - s5((std::max(0.0, t) - (strike + body - f / 2)) / f)) * (1.0 - w0);
        // h fades the whole target in over the 3.5 ms before the hit.
        const double h = t < 0.0 ? s5((t + preRoll) / preRoll) : 1.0;
        const double target = (w0 * strikeDb + w1 * bodyDb) * h;
        // Two smoothing stages in series, each starting from 0 dB.
        stage1 = (stage1 - target) * a + target;
        stage2 = (stage2 - stage1) * a + stage1;
        gains.push_back(stage2);
    }
    return gains;
}

TEST_F(QN02Module, StrikeAndBodyGainsFollowTheHitEnvelope)
{
    set("strike", "6");
    set("body", "-6");
    ASSERT_TRUE(prepare(48000.0, 512, true));

    // Silence, then a steady level: one hit, detected on the first loud sample.
    const int onset = 4800;
    const double level = 0.25;
    juce::AudioBuffer<double> buffer(2, 24000);
    buffer.clear();
    // Both channels get the same level from the onset on, so the detector sees a single hit there.
    for (int c = 0; c < 2; ++c)
        for (int i = onset; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, level);
    host->process(buffer, 512);

    // The gain computed i samples after the detection acts on the audio that entered
    // lookahead samples earlier, and reaches the output after the drive stage's 32 samples.
    const int expectedSamples = static_cast<int>(0.14 * 48000.0);
    // 0.14 s is 6720 samples, long enough to reach past the body's fade at 116 ms, where the gain
    // returns to 0 dB.
    const auto expected = expectedHitGainDb(48000.0, expectedSamples, 6.0, -6.0);

    for (int i = 0; i < expectedSamples; ++i)
    {
        // Output index for gain sample i; the delayed input becomes non-zero only once i reaches
        // 192, which is the lookahead of 224 - 32.
        const int out = onset + i + 32;
        const double input = out - latencyAt48k >= onset ? level : 0.0;
        // Samples whose delayed input is still silence are skipped, so the log never divides by
        // zero.
        if (input == 0.0)
            continue;
        const double measuredDb = 20.0 * std::log10(buffer.getSample(0, out) / input);
        ASSERT_NEAR(measuredDb, expected[static_cast<size_t>(i)], 1.0e-6) << i;
        // Both channels get the same gain, so the right channel must equal the left exactly.
        ASSERT_EQ(buffer.getSample(1, out), buffer.getSample(0, out));
    }

    // Plateaus: the whole strike gain in the strike, the whole body gain in the body.
    EXPECT_NEAR(20.0 * std::log10(buffer.getSample(0, onset + 192 + 32 + 480) / level), 6.0, 1.0e-9);
    // Worked times: 192 + 480 = 672 samples is t = 10.5 ms, inside the full strike; 192 + 2880 =
    // 3072 is t = 60.5 ms, between the two fades, where only the body weight is 1.
    EXPECT_NEAR(20.0 * std::log10(buffer.getSample(0, onset + 192 + 32 + 2880) / level), -6.0, 1.0e-9);
}

TEST_F(QN02Module, ExternalTriggerShapesTheTrackAtTheTriggersHits)
{
    // Two stereo inputs: channels 0 and 1 carry the track and channels 2 and 3 the trigger bus.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    ASSERT_TRUE(host->instance().setBusesLayout(layout));
    set("externalTrigger", "On");
    set("strike", "12");
    ASSERT_TRUE(prepare(48000.0, 512, true));

    // A steady track, and one click on the trigger: the track is raised around the click
    // (its audio delayed by the latency), and nowhere else.
    const int click = 12000;
    juce::AudioBuffer<double> buffer(4, 24000);
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.1, buffer.getNumSamples());
    // The click exists only on the trigger bus; the track itself stays a constant 0.1.
    buffer.setSample(2, click, 0.8);
    buffer.setSample(3, click, 0.8);
    host->process(buffer, 512);

    // 480 samples is 10 ms, inside the 14 ms that the strike weight holds at 1; the expected level
    // is 0.1 raised by 12 dB, about 0.398.
    const int strikeMiddle = click + latencyAt48k + 480; // 10 ms into the hit
    EXPECT_NEAR(buffer.getSample(0, strikeMiddle), 0.1 * std::pow(10.0, 12.0 / 20.0), 1.0e-9);
    EXPECT_NEAR(buffer.getSample(1, strikeMiddle), 0.1 * std::pow(10.0, 12.0 / 20.0), 1.0e-9);
    // Body and tail stay at 0 dB, so outside the strike window the output keeps its exact input
    // value.
    EXPECT_EQ(buffer.getSample(0, click), 0.1);        // before the hit: untouched
    EXPECT_EQ(buffer.getSample(0, click + 6000), 0.1); // after its strike: untouched
}

TEST_F(QN02Module, SafetyClipBendsLevelsAboveMinusOneDbfs)
{
    set("safetyClip", "On");
    ASSERT_TRUE(prepare(48000.0, 512, true));

    struct Case
    {
        double in, out;
    };
    // t + k equals 1, so as the input grows the curve approaches magnitude 1 but never reaches it;
    // 0.5 is below t and passes unchanged.
    const double t = 0.8912509381337456, k = 0.10874906186625444;
    const Case cases[] = { { 2.0, t + k * std::tanh((2.0 - t) / k) },
                           { -1.5, -(t + k * std::tanh((1.5 - t) / k)) },
                           { 0.5, 0.5 } };

    for (const auto& c : cases)
    {
        // 9600 constant samples (200 ms), so the last sample is read after the delay line is full
        // of the input.
        juce::AudioBuffer<double> buffer(2, 9600);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), c.in, buffer.getNumSamples());
        host->process(buffer, 512);
        EXPECT_NEAR(buffer.getSample(0, 9599), c.out, 1.0e-12) << c.in;
        EXPECT_LT(std::abs(buffer.getSample(1, 9599)), 1.0);
    }
}

TEST_F(QN02Module, DriveCompensationRaisesFullDriveByTheLoudnessTable)
{
    // A quiet sine hardly saturates, so full drive leaves it at its level times the
    // compensation gain: 1.4262181 at full drive with compensation, 1 without.
    struct Case
    {
        const char* driveComp;
        double gain;
    };
    const Case cases[] = { { "On", 1.4262181 }, { "Off", 1.0 } };

    for (const auto& c : cases)
    {
        set("drive", "100");
        set("driveComp", c.driveComp);
        // A prepare in every case resets the module, so the previous case's settings and state do
        // not carry over.
        ASSERT_TRUE(prepare(48000.0, 512, true));
        juce::AudioBuffer<double> buffer(1, 48000);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(0, i, 0.001 * std::sin(2.0 * juce::MathConstants<double>::pi * 100.0 * i / 48000.0));
        juce::AudioBuffer<double> stereo(2, buffer.getNumSamples());
        stereo.copyFrom(0, 0, buffer, 0, 0, buffer.getNumSamples());
        stereo.copyFrom(1, 0, buffer, 0, 0, buffer.getNumSamples());
        host->process(stereo, 512);

        const int start = 24000;
        // The input window is moved back by the latency to line up with the output window; 9600
        // samples span exactly 20 periods of the 100 Hz sine.
        const double in = buffer.getRMSLevel(0, start - latencyAt48k, 9600);
        const double out = stereo.getRMSLevel(0, start, 9600);
        EXPECT_NEAR(out / in, c.gain, 2.0e-5) << c.driveComp;
    }
}

struct RobustnessCase
{
    double rate;
    int blockSize;
};

class QN02ModuleRobustness : public QN02Module, public testing::WithParamInterface<RobustnessCase>
{
};

TEST_P(QN02ModuleRobustness, OddRatesBlocksAndNonFiniteInputGiveFiniteOutput)
{
    set("strike", "12");
    set("drive", "100");
    set("safetyClip", "On");
    const auto [rate, blockSize] = GetParam();
    ASSERT_TRUE(prepare(rate, blockSize));

    // 0.6 s holds at least 4800 samples even at 8 kHz, so every non-finite sample written below
    // falls inside the buffer.
    auto buffer = hits<float>(2, static_cast<int>(rate * 0.6), rate);
    // NaN, both infinities and a huge finite value are placed on different channels and samples,
    // so each is met separately.
    buffer.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample(1, 2000, std::numeric_limits<float>::infinity());
    buffer.setSample(0, 3000, -std::numeric_limits<float>::infinity());
    buffer.setSample(1, 4000, 1.0e30f);
    host->process(buffer, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(c, i)) && std::abs(buffer.getSample(c, i)) <= 1.0f)
                << c << " " << i << " " << buffer.getSample(c, i);
}

// Block sizes include 1 and sizes that do not divide the rate, at rates from the lowest clamp up
// to 192 kHz.
INSTANTIATE_TEST_SUITE_P(Table, QN02ModuleRobustness,
                         testing::Values(RobustnessCase { 8000.0, 1 }, RobustnessCase { 11025.0, 17 },
                                         RobustnessCase { 44100.0, 1000 }, RobustnessCase { 88200.0, 333 },
                                         RobustnessCase { 192000.0, 4096 }));
TEST_F(QN02Module, ProcessingThroughTheModuleAllocatesNothing)
{
    // Counting needs the replaced allocator; without it the test is skipped and does not fail.
    if (! korvale::test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    set("strike", "6");
    set("drive", "50");
    ASSERT_TRUE(prepare(48000.0, 512));
    // One 512-sample buffer is reused for every block.
    auto buffer = hits<float>(2, 512, 48000.0);

    constexpr int blocks = 20;
    // Counts the allocations made while 20 blocks of 512 samples go through the hosted module.
    const long allocations = korvale::test::allocationsWhileHosted(*host, buffer, 512, blocks);
    // Neither the module nor its VST3 wrapper allocates per block (JUCE 7.0.5's wrapper
    // copied each input bus's channel mapping every block; the modules' copy reads it).
    EXPECT_EQ(allocations, 0);
}
} // namespace
