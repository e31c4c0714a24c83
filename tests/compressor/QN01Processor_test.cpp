/*
 * Tests QN01Processor apart from presets: the bus layouts it accepts, its fixed reported facts,
 * and its single program outside AudioUnits. It also checks what reset and prepareToPlay do to the
 * meter atomics and the sample rate, how processBlock publishes peaks, RMS counts, block duration
 * and sidechain use, and how state saves and restores. The tests set and read the processor's
 * public atomics directly.
 */
#include "compressor/QN01Processor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Set = juce::AudioChannelSet;

// One layout case: input buses (main then sidechain), output buses and whether the layout is
// accepted.
struct LayoutCase
{
    const char* what;
    std::vector<Set> inputs;
    std::vector<Set> outputs;
    bool supported;
};

class BusLayouts : public testing::TestWithParam<LayoutCase>
{
};

// Input bus 1 is the sidechain, so every accepted case lists two inputs.
TEST_P(BusLayouts, AcceptsOnlyMatchingMonoOrStereoWithOptionalSidechain)
{
    QN01Processor processor;
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : GetParam().inputs)
        layout.inputBuses.add(set);
    for (const auto& set : GetParam().outputs)
        layout.outputBuses.add(set);
    EXPECT_EQ(processor.checkBusesLayoutSupported(layout), GetParam().supported) << GetParam().what;
}

// Main input and output must match as mono or stereo. A sidechain bus must exist, may be disabled,
// and may be mono or stereo regardless of the main width. Surround, quad sidechain, a disabled
// main or a second output are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BusLayouts,
    testing::Values(
        LayoutCase { "stereo, stereo sidechain", { Set::stereo(), Set::stereo() }, { Set::stereo() }, true },
        LayoutCase { "stereo, mono sidechain", { Set::stereo(), Set::mono() }, { Set::stereo() }, true },
        LayoutCase { "stereo, sidechain off", { Set::stereo(), Set::disabled() }, { Set::stereo() }, true },
        LayoutCase { "mono, sidechain off", { Set::mono(), Set::disabled() }, { Set::mono() }, true },
        LayoutCase { "mono, stereo sidechain", { Set::mono(), Set::stereo() }, { Set::mono() }, true },
        LayoutCase { "stereo in, mono out", { Set::stereo(), Set::disabled() }, { Set::mono() }, false },
        LayoutCase { "no sidechain bus", { Set::stereo() }, { Set::stereo() }, false },
        LayoutCase { "second output bus", { Set::stereo(), Set::disabled() }, { Set::stereo(), Set::stereo() }, false },
        LayoutCase { "surround main", { Set::create5point1(), Set::disabled() }, { Set::create5point1() }, false },
        LayoutCase { "main off", { Set::disabled(), Set::disabled() }, { Set::disabled() }, false },
        LayoutCase { "quad sidechain", { Set::stereo(), Set::quadraphonic() }, { Set::stereo() }, false }));

TEST(QN01Processor, DeclaresBusesAndReportsItsFixedFacts)
{
    QN01Processor processor;
    ASSERT_EQ(processor.getBusCount(true), 2);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBus(true, 1)->getName(), "Sidechain");
    EXPECT_TRUE(processor.getBus(true, 0)->isEnabled());
    // The sidechain bus starts disabled, though its default layout is stereo.
    EXPECT_FALSE(processor.getBus(true, 1)->isEnabled());
    EXPECT_EQ(processor.getBus(true, 1)->getDefaultLayout(), Set::stereo());

    // 32 samples of latency and a 0.5 s tail are fixed values, independent of the parameters.
    EXPECT_EQ(processor.getLatencySamples(), 32);
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.5);
    EXPECT_EQ(processor.getName(), "QN-01 Studio Compressor");
    EXPECT_TRUE(processor.supportsDoublePrecisionProcessing());
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
}

TEST(QN01Processor, OneDefaultProgramOutsideAudioUnits)
{
    QN01Processor processor;
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
    // Selecting or renaming the one program leaves both its name and the state unchanged.
    const auto before = processor.parameters.copyState().toXmlString();
    processor.setCurrentProgram(0);
    processor.changeProgramName(0, "Renamed");
    EXPECT_EQ(processor.getProgramName(0), "Default");
    EXPECT_EQ(processor.parameters.copyState().toXmlString(), before);
}

TEST(QN01Processor, ResetClearsMetersButKeepsDetectorLevel)
{
    QN01Processor processor;
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(processor.currentSampleRate, 44100.0);

    processor.gainReductionDb = 5.0f;
    processor.keyPeakDb = -3.0f;
    processor.detectorLevelDb = -12.0f;
    processor.rmsSumOfSquares = 4.0;
    processor.rmsSampleCount = 100;
    processor.outputPeak[1] = 0.5f;
    processor.displayBypassed = true;

    // Reset zeroes the gain reduction, RMS sums, peaks and the bypass flag, and sets keyPeakDb to
    // its -240 floor. detectorLevelDb keeps -12.
    processor.reset();
    EXPECT_EQ(processor.gainReductionDb.load(), 0.0f);
    EXPECT_EQ(processor.keyPeakDb.load(), -240.0f);
    EXPECT_EQ(processor.detectorLevelDb.load(), -12.0f);
    EXPECT_EQ(processor.rmsSumOfSquares.load(), 0.0);
    EXPECT_EQ(processor.rmsSampleCount.load(), 0);
    EXPECT_EQ(processor.outputPeak[1].load(), 0.0f);
    EXPECT_FALSE(processor.displayBypassed.load());

    // A sample rate of 0 falls back to 48000.
    processor.prepareToPlay(0.0, 256);
    EXPECT_EQ(processor.currentSampleRate, 48000.0);
}

TEST(QN01Processor, BlockDriverPublishesMetersAndDuration)
{
    QN01Processor processor;
    processor.prepareToPlay(48000.0, 512);

    juce::AudioBuffer<float> buffer(2, 480);
    buffer.clear();
    buffer.setSample(0, 10, 0.5f);
    buffer.setSample(1, 20, -0.25f);
    juce::MidiBuffer midi;
    // The MIDI note must be cleared by processBlock, because the plugin neither takes nor makes
    // MIDI.
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0);

    processor.processBlock(buffer, midi);
    EXPECT_TRUE(midi.isEmpty());
    // 480 samples at 48000 Hz last 10 ms, and 481 last 10.02 ms, which is reported as 11, so the
    // duration rounds up.
    EXPECT_EQ(processor.lastBlockDurationMs.load(), 10u);
    EXPECT_EQ(processor.rmsSampleCount.load(), 480);
    EXPECT_FLOAT_EQ(processor.inputPeak[0].load(), 0.5f);
    // Peaks are absolute values: the -0.25 sample reads 0.25.
    EXPECT_FLOAT_EQ(processor.inputPeak[1].load(), 0.25f);
    // The sidechain bus is disabled and the buffer has only two channels, so no external key is
    // used.
    EXPECT_FALSE(processor.externalSidechainActive.load());

    juce::AudioBuffer<float> longer(2, 481);
    longer.clear();
    processor.processBlock(longer, midi);
    EXPECT_EQ(processor.lastBlockDurationMs.load(), 11u);
    // Peaks only rise until the editor takes them.
    EXPECT_FLOAT_EQ(processor.inputPeak[0].load(), 0.5f);

    // The bypassed path still publishes the bypass flag for the display.
    processor.processBlockBypassed(longer, midi);
    EXPECT_TRUE(processor.displayBypassed.load());
}

TEST(QN01Processor, BlockDurationHoldsAtTheLargestCountForAbsurdRates)
{
    QN01Processor processor;
    // 512 / 1e-9 = 5.12e11 s. Far beyond what a uint32 can hold in ms, so the value saturates at
    // the maximum.
    processor.prepareToPlay(1.0e-9, 512); // a block of 512 samples would last 5.12e14 ms
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(processor.lastBlockDurationMs.load(), std::numeric_limits<juce::uint32>::max());
}

TEST(QN01Processor, SidechainIsUsedOnlyWhenTheBufferCarriesIt)
{
    QN01Processor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference(1) = Set::stereo();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    processor.prepareToPlay(48000.0, 64);
    juce::MidiBuffer midi;

    // Four channels hold the stereo main plus the stereo sidechain, so the external key is used.
    juce::AudioBuffer<float> four(4, 64);
    four.clear();
    processor.processBlock(four, midi);
    EXPECT_TRUE(processor.externalSidechainActive.load());

    // Three channels cannot carry the whole stereo sidechain, so the external key is not used.
    juce::AudioBuffer<float> three(3, 64);
    three.clear();
    processor.processBlock(three, midi);
    EXPECT_FALSE(processor.externalSidechainActive.load());
}

TEST(QN01Processor, StateRoundTripsParameters)
{
    QN01Processor source;
    auto* threshold = source.parameters.getParameter("threshold");
    // The parameter is set in its normalised form, so -30 is converted to the 0–1 range first.
    threshold->setValueNotifyingHost(threshold->convertTo0to1(-30.0f));
    juce::MemoryBlock state;
    source.getStateInformation(state);

    QN01Processor target;
    target.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_FLOAT_EQ(target.parameters.getRawParameterValue("threshold")->load(), -30.0f);

    // Garbage is ignored rather than crashing or resetting.
    const char garbage[] = "not a state";
    // Bytes that are not a valid state leave the earlier threshold of -30 in place.
    target.setStateInformation(garbage, sizeof(garbage));
    EXPECT_FLOAT_EQ(target.parameters.getRawParameterValue("threshold")->load(), -30.0f);
}
} // namespace
