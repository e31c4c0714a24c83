/*
 * Runs one audio block through the compressor engine and publishes its meters. All four entry
 * points call processBlockImpl; the bypassed ones set hostBypassed, so the engine's active ramp
 * heads to 0. Each block takes a parameter snapshot plus the editor's listen flag, updates the
 * engine, and processes the main channels in place, using the side input as the key when one is
 * present. It then measures the processed output alongside the engine's input peak. Meters go to
 * the recent-past record first, then raise the editors' accumulating atomics, and the block is
 * stamped last.
 */
#include "compressor/QN01Processor.h"
#include "shared/AtomicMeter.h"
#include "shared/BlockStamp.h"
#include "shared/PluginBuses.h"

#include <cmath>

namespace
{
template <typename Sample>
double finiteOrZero(Sample sample)
{
    // Non-finite samples count as silence, so one bad sample cannot turn the block's peak and sum
    // of squares into NaN or infinity.
    const auto value = static_cast<double>(sample);
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

void QN01Processor::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, false);
}

void QN01Processor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, false);
}

void QN01Processor::processBlockBypassed(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, true);
}

void QN01Processor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, true);
}

template <typename Sample>
void QN01Processor::processBlockImpl(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages,
                                     bool hostBypassed)
{
    juce::ScopedNoDenormals noDenormals;
    midiMessages.clear();

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    auto* mainBus = getBus(true, 0);
    const int mainBusChannels = mainBus != nullptr ? mainBus->getNumberOfChannels() : 0;
    // Only channels that are in the buffer and also on the main bus are processed; a missing bus
    // gives 0 main channels.
    const int mainChannels = juce::jmin(bufferChannels, mainBusChannels);

    const auto key = korvale::findSideInput(*this, bufferChannels);
    const bool useKey = key.count > 0;

    auto snapshot = parameterPointers.snapshot();
    // The listen flag is not part of the parameter snapshot, so it is read from the editor's
    // atomic and added to it.
    snapshot.sidechainListen = sidechainListen.load(std::memory_order_relaxed);
    displayBypassed.store(hostBypassed || snapshot.bypass, std::memory_order_relaxed);
    engine.updateParameters(snapshot, hostBypassed);

    Sample* const* channels = buffer.getArrayOfWritePointers();

    if (useKey)
    {
        const Sample* keyPointers[2] = { nullptr, nullptr };
        // At most two key channels are passed, and the returned count tells the engine how many
        // pointers are set.
        const int usedKeyChannels = korvale::sideInputPointers(buffer, key, keyPointers);
        engine.process(channels, mainChannels, numSamples, keyPointers, usedKeyChannels);
    }
    else
    {
        engine.process(channels, mainChannels, numSamples, nullptr, 0);
    }

    // The block's meters are gathered first: the record of the recent past takes them before
    // the editors' accumulating meters are raised (RecentMeters.h tells why).
    korvale::BlockMeters meters;
    meters.gainReductionDb = static_cast<float>(engine.gainReductionDisplayDb);
    meters.keyPeakDb = static_cast<float>(engine.keyLevelDb);

    // A zero-length block adds no peaks or sums, but its duration is still recorded.
    if (numSamples > 0)
    {
        double sumOfSquares = 0.0;
        const int engineChannels = engine.channelCount;

        for (int c = 0; c < mainChannels; ++c)
        {
            const Sample* samples = buffer.getReadPointer(c);
            double peak = 0.0;

            for (int i = 0; i < numSamples; ++i)
            {
                const double value = finiteOrZero(samples[i]);
                sumOfSquares += value * value;
                peak = juce::jmax(peak, std::abs(value));
            }

            // Channels beyond the engine's clamped channel count were not seen by the engine, so
            // their input peak reads 0.
            const double enginePeak = c < engineChannels ? engine.inputPeak[static_cast<size_t>(c)] : 0.0;

            // Only the first two channels feed the stereo meters; any further channel counts
            // toward the sum of squares only.
            if (c < 2)
            {
                meters.inputPeak[static_cast<size_t>(c)] = static_cast<float>(enginePeak);
                meters.outputPeak[static_cast<size_t>(c)] = static_cast<float>(peak);
            }
        }
        if (mainChannels == 1)
        {
            // Mono feeds both sides of the meters.
            meters.inputPeak[1] = meters.inputPeak[0];
            meters.outputPeak[1] = meters.outputPeak[0];
        }

        // Averaging over channels gives a sum per sample frame: stereo sums of 3.0 and 1.0 give
        // 2.0. The guard avoids a division by zero when there is no main channel.
        if (mainChannels >= 1)
            sumOfSquares /= static_cast<double>(mainChannels);
        meters.sumOfSquares = sumOfSquares;
        meters.samples = static_cast<juce::uint32>(numSamples);
    }
    meters.durationMs = blockDurationMs(numSamples, currentSampleRate);
    const auto stamp = juce::Time::getMillisecondCounter();
    recentMeters.record(meters, stamp);

    gainReductionDb.store(meters.gainReductionDb, std::memory_order_relaxed);
    detectorLevelDb.store(static_cast<float>(engine.detectorLevelDb), std::memory_order_relaxed);
    // Raised even on empty blocks, because the key level comes from the engine rather than from
    // the buffer.
    raiseAtomically(keyPeakDb, meters.keyPeakDb);
    if (numSamples > 0)
    {
        // A side no channel feeds holds 0, which raises nothing.
        for (size_t side = 0; side < 2; ++side)
        {
            raiseAtomically(inputPeak[side], meters.inputPeak[side]);
            raiseAtomically(outputPeak[side], meters.outputPeak[side]);
        }
        addAtomically(rmsSumOfSquares, meters.sumOfSquares);
        // The count grows by frames rather than by channel samples, matching the channel-averaged
        // sum.
        rmsSampleCount.fetch_add(numSamples, std::memory_order_relaxed);
    }

    externalSidechainActive.store(useKey, std::memory_order_relaxed);
    stampBlock(lastBlockTimeMs, lastBlockDurationMs, meters.durationMs, stamp);
}
