/*
 * Checks the built VST3 bundle as a host sees it: its factory identity, latency, tail and sample
 * precision, the parameter list in host order with names and default texts, text parsing, the bus
 * layouts it accepts, bit-exact delayed pass-through at default settings, and state carried into a
 * second instance. Each case starts from the fixture's freshly loaded host.
 */
#include "host/ModuleIdentity.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using korvale::test::PluginHost;

// Both factory tests below compare against this one identity.
const korvale::test::ModuleIdentity qn01Identity { "QN-01 Studio Compressor", 0x516E3031u }; // plug-in code 'Qn01'

class QN01Module : public korvale::test::ModuleTest
{
protected:
    QN01Module() : ModuleTest(QN01_VST3_BUNDLE) {}
};

TEST_F(QN01Module, FactoryDescribesTheProduct)
{
    korvale::test::expectDescription(*host, qn01Identity);
}

TEST_F(QN01Module, FactoryClassesCarryTheProductIdentity)
{
    korvale::test::expectFactoryClasses(QN01_VST3_BUNDLE, qn01Identity);
}

TEST_F(QN01Module, ReportsLatencyTailAndPrecision)
{
    auto& plugin = host->instance();
    ASSERT_TRUE(host->prepare(44100.0, 128));
    // The 32-sample latency is the same delay expectDelayedPassThrough checks in the audio itself.
    EXPECT_EQ(plugin.getLatencySamples(), 32);
    EXPECT_DOUBLE_EQ(plugin.getTailLengthSeconds(), 0.5);
    EXPECT_TRUE(plugin.supportsDoublePrecisionProcessing());
    EXPECT_FALSE(plugin.acceptsMidi());
    EXPECT_FALSE(plugin.producesMidi());
}

TEST_F(QN01Module, ExposesTheParametersInHostOrder)
{
    struct Expected
    {
        const char* id;
        const char* name;
        const char* defaultText;
    };
    // Index i in this table must be position i in getParameters, so adding a parameter means
    // inserting it here in host order and raising the count of 23.
    const Expected expected[] = {
        { "threshold", "Threshold", "0.0 dB" },
        { "ratio", "Ratio", "4.0:1" },
        { "attack", "Attack", "10.0 ms" },
        { "release", "Release", "100 ms" },
        { "knee", "Knee", "6.0 dB" },
        { "makeup", "Makeup", "0.0 dB" },
        { "sidechainHPF", "SC HPF", "Off" },
        { "bypass", "Bypass", "Off" },
        { "drive", "Drive", "0.0 %" },
        { "contour", "Contour", "Neutral" },
        { "air", "Air", "0.0 %" },
        { "sidechainGain", "SC Gain", "0.0 dB" },
        { "sidechainSource", "Sidechain Source", "Internal" },
        { "warmth", "Warmth", "0.0 %" },
        { "output", "Output", "0.0 dB" },
        { "adaptiveRecovery", "Adaptive Recovery", "Off" },
        { "inputTrim", "Input Trim", "0.0 dB" },
        { "mix", "Mix", "100.0 %" },
        { "link", "Stereo Link", "100 %" },
        { "safetyClip", "Safety Clip", "Off" },
        { "smoothPeak", "Smooth Peak", "On" },
        { "driveComp", "Drive Comp", "On" },
        { "sidechainSlope", "SC HPF Slope", "6 dB/oct" },
    };

    const auto& parameters = host->instance().getParameters();
    ASSERT_EQ(parameters.size(), 23);

    for (int i = 0; i < 23; ++i)
    {
        // Only a hosted parameter exposes the ID string, which must match the host-side ID that
        // vst3ParameterId derives from the plug-in's ID.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[i]);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->getParameterID(), juce::String(PluginHost::vst3ParameterId(expected[i].id)))
            << expected[i].id;
        EXPECT_EQ(hosted->getName(64), expected[i].name) << i;
        EXPECT_EQ(hosted->getText(hosted->getValue(), 64), expected[i].defaultText) << expected[i].id;
        // In a fresh instance every current value must equal its default.
        EXPECT_FLOAT_EQ(hosted->getDefaultValue(), hosted->getValue()) << expected[i].id;
    }

    // Bypass must sit at position 7, the eighth entry in the table.
    EXPECT_EQ(host->parameter("bypass"), parameters[7]);
}

TEST_F(QN01Module, TextsRoundTripThroughTheController)
{
    auto* threshold = host->parameter("threshold");
    ASSERT_NE(threshold, nullptr);
    // The parser accepts a unit suffix and lower-case words; "tight 30" reads back as "Tight 30
    // %".
    ASSERT_TRUE(host->setFromText("threshold", "-20 dB"));
    EXPECT_EQ(threshold->getText(threshold->getValue(), 64), "-20.0 dB");

    ASSERT_TRUE(host->setFromText("contour", "tight 30"));
    auto* contour = host->parameter("contour");
    EXPECT_EQ(contour->getText(contour->getValue(), 64), "Tight 30 %");
}

struct WidthCase
{
    juce::AudioChannelSet main;
    juce::AudioChannelSet sidechain;
    bool supported;
};

class QN01ModuleWidths : public QN01Module, public testing::WithParamInterface<WidthCase>
{
};

TEST_P(QN01ModuleWidths, AcceptsMonoOrStereoMainWithOptionalSidechain)
{
    auto& plugin = host->instance();
    juce::AudioProcessor::BusesLayout layout;
    // The main set serves as both input and output, and the sidechain is the second input bus.
    layout.inputBuses.add(GetParam().main);
    layout.inputBuses.add(GetParam().sidechain);
    layout.outputBuses.add(GetParam().main);
    EXPECT_EQ(plugin.checkBusesLayoutSupported(layout), GetParam().supported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QN01ModuleWidths,
    testing::Values(WidthCase { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
                    WidthCase { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), true },
                    WidthCase { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), true },
                    WidthCase { juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled(), true },
                    WidthCase { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::disabled(), false }));

TEST_F(QN01Module, StereoInMonoOutIsRefused)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.inputBuses.add(juce::AudioChannelSet::disabled());
    // Main input and output of different widths are refused.
    layout.outputBuses.add(juce::AudioChannelSet::mono());
    EXPECT_FALSE(host->instance().checkBusesLayoutSupported(layout));
}

template <typename Sample>
void expectDelayedPassThrough(PluginHost& host, bool doublePrecision)
{
    // Works at default settings, where the test expects noise within ±0.1 to come out unchanged.
    ASSERT_TRUE(host.prepare(48000.0, 256, doublePrecision));
    juce::AudioBuffer<Sample> buffer(2, 1024);
    juce::Random random(7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, static_cast<Sample>((random.nextDouble() - 0.5) * 0.2));
    // The copy is taken before processing because process writes its output back into buffer.
    const juce::AudioBuffer<Sample> input(buffer);

    host.process(buffer, 256);

    for (int c = 0; c < 2; ++c)
    {
        // The first 32 samples are the latency and must be exactly zero; after them, output sample
        // i equals input sample i - 32, so output 40 equals input 8, with no tolerance.
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(buffer.getSample(c, i), Sample(0)) << c << " " << i;
        for (int i = 32; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ(buffer.getSample(c, i), input.getSample(c, i - 32)) << c << " " << i;
    }
}

TEST_F(QN01Module, AudioPassesDelayedByTheLatencyInFloat)
{
    expectDelayedPassThrough<float>(*host, false);
}

TEST_F(QN01Module, AudioPassesDelayedByTheLatencyInDouble)
{
    expectDelayedPassThrough<double>(*host, true);
}

TEST_F(QN01Module, StateRoundTripsBetweenInstances)
{
    // Both values differ from their defaults (100 ms and Internal), so a second instance can only
    // show them if the state carried them.
    ASSERT_TRUE(host->setFromText("release", "350"));
    ASSERT_TRUE(host->setFromText("sidechainSource", "External"));
    const auto state = host->saveState();

    auto other = loadAnotherWith(state);
    ASSERT_NE(other, nullptr);
    auto* release = other->parameter("release");
    EXPECT_EQ(release->getText(release->getValue(), 64), "350 ms");
    auto* source = other->parameter("sidechainSource");
    EXPECT_EQ(source->getText(source->getValue(), 64), "External");
}
} // namespace
