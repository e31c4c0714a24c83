/*
 * Checks QN02Processor as a host drives it: which bus layouts it accepts, the latency it reports
 * once prepared, and the atomics it publishes for an editor. Those atomics are the input and
 * output peaks, block time and length, the hit count and whether the trigger bus is routed. Saving
 * and restoring state is checked too. Tests call processBlock directly on synthetic buffers and
 * read each peak with exchange(0), so the next read starts from zero.
 */
#include "transient-shaper/QN02Processor.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
void setParameter(QN02Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    // Parameters take values normalised to 0..1, so the plain value is converted through the
    // parameter's own range first.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

juce::AudioProcessor::BusesLayout layout(juce::AudioChannelSet main, juce::AudioChannelSet trigger)
{
    // Input bus 0 is the main signal and bus 1 the trigger, and the single output copies the main
    // set.
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add(main);
    l.inputBuses.add(trigger);
    l.outputBuses.add(main);
    return l;
}

TEST(QN02Processor, AcceptsMonoOrStereoWithAnOptionalTrigger)
{
    QN02Processor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();

    // A mono or stereo main bus with a matching output and a trigger that is off, mono or stereo
    // is accepted. A 3-channel trigger, a 5.1 main, a mismatched output or a third input bus is
    // refused.
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout(stereo, off)));
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout(mono, stereo)));
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout(stereo, mono)));
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout(stereo, juce::AudioChannelSet::createLCR())));
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout(juce::AudioChannelSet::create5point1(), off)));

    auto stereoInMonoOut = layout(stereo, off);
    stereoInMonoOut.outputBuses.getReference(0) = mono;
    EXPECT_FALSE(processor.checkBusesLayoutSupported(stereoInMonoOut));

    auto threeInputs = layout(stereo, off);
    threeInputs.inputBuses.add(mono);
    EXPECT_FALSE(processor.checkBusesLayoutSupported(threeInputs));
}

TEST(QN02Processor, ReportsLatencyOnlyOncePrepared)
{
    QN02Processor processor;
    // Latency is 0 until prepared, 209 samples at 44.1 kHz and 224 at 48 kHz; a NaN rate falls
    // back to 48000, giving the 48 kHz figure.
    EXPECT_EQ(processor.getLatencySamples(), 0);
    processor.prepareToPlay(44100.0, 512);
    EXPECT_EQ(processor.getLatencySamples(), 209);
    processor.prepareToPlay(std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_EQ(processor.getLatencySamples(), 224);
    EXPECT_EQ(processor.analysis.sampleRate, 48000.0);
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getProgramName(0), "Default");
}

TEST(QN02Processor, MonoFeedsBothMeterSidesAndHostBypassMetersTheRawInput)
{
    QN02Processor processor;
    ASSERT_TRUE(processor.setBusesLayout(layout(juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled())));
    setParameter(processor, "input", -6.0f);
    processor.prepareToPlay(48000.0, 256);

    juce::AudioBuffer<float> buffer(1, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    buffer.setSample(0, 10, 0.5f);

    // The impulse at sample 10 leaves at 10 + 224 = 234, inside this 256-sample block, so one call
    // fills both meters.
    processor.processBlock(buffer, midi);
    // 0.5 trimmed by -6 dB is about 0.2506; both input meters read this for one channel, so they
    // are taken after the input trim.
    const float trimmed = 0.5f * std::pow(10.0f, -6.0f / 20.0f);
    for (auto& peak : processor.inputPeak)
        EXPECT_NEAR(peak.exchange(0.0f), trimmed, 1.0e-6f);
    // The impulse leaves after the latency of 224 samples, trimmed, on both output sides.
    for (auto& peak : processor.outputPeak)
        EXPECT_NEAR(peak.exchange(0.0f), trimmed, 1.0e-6f);

    buffer.clear();
    buffer.setSample(0, 10, 0.5f);
    // When bypassed, the input meters show the raw 0.5 with no trim.
    processor.processBlockBypassed(buffer, midi);
    for (auto& peak : processor.inputPeak)
        EXPECT_EQ(peak.exchange(0.0f), 0.5f);
}

// The OUT meters show the largest magnitude the block left in the buffer, as stored (float or
// double), on both sides for a mono bus.
template <typename Sample>
void expectOutputMetersMatchTheBuffer(int channels)
{
    QN02Processor processor;
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE(processor.setBusesLayout(layout(set, juce::AudioChannelSet::disabled())));
    setParameter(processor, "strike", 9.0f);
    setParameter(processor, "drive", 80.0f);
    setParameter(processor, "output", 4.0f);
    processor.prepareToPlay(48000.0, 300);

    juce::AudioBuffer<Sample> buffer(channels, 300);
    juce::MidiBuffer midi;
    for (int block = 0; block < 12; ++block)
    {
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 300; ++i)
            {
                // n runs on across blocks so the test signal is continuous. Its envelope restarts
                // every 2400 samples, which is eight blocks, and the second channel runs at twice
                // the first one's frequency.
                const int n = block * 300 + i;
                buffer.setSample(c, i,
                                 static_cast<Sample>(std::exp(-0.004 * (n % 2400)) * std::sin(0.03 * n * (c + 1))));
            }
        processor.processBlock(buffer, midi);

        for (int side = 0; side < 2; ++side)
        {
            // For one channel both meter sides read channel 0.
            const int c = std::min(side, channels - 1);
            double largest = 0.0;
            for (int i = 0; i < 300; ++i)
                largest = std::max(largest, std::abs(static_cast<double>(buffer.getSample(c, i))));
            // Exact equality: the peak is the largest stored magnitude converted to float, for
            // double buffers too.
            EXPECT_EQ(processor.outputPeak[static_cast<size_t>(side)].exchange(0.0f), static_cast<float>(largest))
                << channels << " channels, block " << block << ", side " << side;
        }
    }
}

// Every block is stamped for the editor's meters, silent blocks too: the millisecond counter
// after it and its length in whole milliseconds, rounded up.
TEST(QN02Processor, StampsEveryBlockWithItsTimeAndLength)
{
    QN02Processor processor;
    processor.prepareToPlay(48000.0, 512);
    juce::MidiBuffer midi;
    // At 48 kHz, 480 samples last 10 ms and 481 last 10.02 ms, which rounds up to 11; an empty
    // block is still stamped, with 0.
    for (const auto& [samples, durationMs] : { std::pair { 480, 10u }, std::pair { 481, 11u }, std::pair { 0, 0u } })
    {
        juce::AudioBuffer<float> buffer(2, samples);
        buffer.clear();
        // Zeroing the stamp first proves the block wrote it, and the unsigned differences pass
        // only when the stamp lies between before and after.
        processor.lastBlockTimeMs = 0;
        const auto before = juce::Time::getMillisecondCounter();
        processor.processBlock(buffer, midi);
        const auto after = juce::Time::getMillisecondCounter();
        EXPECT_EQ(processor.lastBlockDurationMs.load(), durationMs) << samples;
        EXPECT_LE(processor.lastBlockTimeMs.load() - before, after - before) << samples;
    }
}

TEST(QN02Processor, OutputMetersShowTheLargestSampleWritten)
{
    for (const int channels : { 1, 2 })
    {
        expectOutputMetersMatchTheBuffer<float>(channels);
        expectOutputMetersMatchTheBuffer<double>(channels);
    }
}

TEST(QN02Processor, PublishesHitsAndWhetherTheTriggerIsRouted)
{
    QN02Processor processor;
    processor.prepareToPlay(48000.0, 480);
    EXPECT_FALSE(processor.keyRouted.load());

    juce::AudioBuffer<float> buffer(2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 10; ++block)
    {
        buffer.clear();
        // Impulses of 0.9 in blocks 0 and 5, 2400 samples apart, make two hits.
        if (block % 5 == 0)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, 0, 0.9f);
        processor.processBlock(buffer, midi);
    }
    EXPECT_EQ(processor.hitCounter.load(), 2);

    // Enabling the trigger bus counts from the next block on, without a new preparation.
    ASSERT_TRUE(processor.setBusesLayout(layout(juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    // Four channels: the stereo main bus followed by the stereo trigger bus.
    juce::AudioBuffer<float> withTrigger(4, 480);
    withTrigger.clear();
    processor.processBlock(withTrigger, midi);
    EXPECT_TRUE(processor.keyRouted.load());

    // reset clears the hit count and both peak meters.
    processor.reset();
    EXPECT_EQ(processor.hitCounter.load(), 0);
    EXPECT_EQ(processor.inputPeak[0].load(), 0.0f);
    EXPECT_EQ(processor.outputPeak[1].load(), 0.0f);
}

TEST(QN02Processor, ParametersRoundTripThroughTheState)
{
    QN02Processor source;
    setParameter(source, "strike", -4.5f);
    setParameter(source, "focus", 3.0f);
    setParameter(source, "sensitivity", 80.0f);
    juce::MemoryBlock state;
    source.getStateInformation(state);

    QN02Processor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // The restored snapshot carries a knob, a choice and sensitivity through the saved state.
    const auto p = restored.parameterPointers.snapshot();
    EXPECT_FLOAT_EQ(static_cast<float>(p.strike), -4.5f);
    EXPECT_EQ(p.focus, 3);
    EXPECT_FLOAT_EQ(static_cast<float>(p.sensitivity), 80.0f);
}
} // namespace
