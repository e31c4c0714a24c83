/*
 * Drives one audio block. It reads the host transport and a parameter snapshot into the hit
 * analysis and the engine, then runs the engine on the main channels with any side-input trigger
 * channels, then publishes peak meters. Both sample precisions and the host-bypassed path all go
 * through processBlockImpl. Input peaks come from the engine unless the host bypasses, when the
 * raw buffer is measured before processing. Output peaks come from the engine when it wrote every
 * displayed channel. Each block is recorded in recentMeters before the atomic peaks the editor
 * drains are raised, and the hit count is published last.
 */
#include "shared/AtomicMeter.h"
#include "shared/BlockStamp.h"
#include "shared/PluginBuses.h"
#include "transient-shaper/QN02Processor.h"

#include <cmath>

namespace
{
// Transport assumed when the host tells us nothing.
constexpr double defaultTempo = 120.0;
constexpr double defaultBeatsPerBar = 4.0;

// Transport values handed to the hit analysis; each field keeps its default when the host gives no
// play head, no position or no value for it.
struct Transport
{
    double tempo = defaultTempo;
    double beatsPerBar = defaultBeatsPerBar;
    double position = 0.0;
    bool playing = false;
};

Transport readTransport(juce::AudioPlayHead* playHead)
{
    Transport transport;
    if (playHead == nullptr)
        return transport;

    const auto info = playHead->getPosition();
    if (! info.hasValue())
        return transport;

    if (const auto bpm = info->getBpm())
        transport.tempo = *bpm;
    // Bar length in quarter notes: 6/8 gives 4 * 6 / 8 = 3.0 and 7/4 gives 7.0; a zero denominator
    // keeps the default of 4.
    if (const auto signature = info->getTimeSignature(); signature.hasValue() && signature->denominator > 0)
        transport.beatsPerBar = 4.0 * signature->numerator / signature->denominator;
    // Position counts only while playing: a stopped host leaves position 0 and playing false even
    // when it reports a PPQ position.
    if (const auto quarterNotes = info->getPpqPosition(); quarterNotes.hasValue() && info->getIsPlaying())
    {
        transport.position = *quarterNotes;
        transport.playing = true;
    }
    return transport;
}

// The meter side ch shows channel ch, or channel 0 of a mono buffer.
template <typename Peaks>
float sidePeak(const Peaks& peaks, int channels, int side)
{
    // Clamps side into [0, channels - 1]: with one channel both sides read peaks[0], and with zero
    // channels jmin gives -1 and jmax lifts it to 0.
    return peaks[static_cast<size_t>(juce::jmax(0, juce::jmin(side, channels - 1)))];
}
} // namespace

template <typename Sample>
std::array<float, 2> QN02Processor::measureBlockPeaks(const juce::AudioBuffer<Sample>& buffer, int numChannels)
{
    std::array<float, 2> peaks {};
    if (buffer.hasBeenCleared() || buffer.getNumSamples() == 0)
        return peaks;

    // Never more than two channels nor more than the buffer holds; channels not measured keep a
    // peak of 0.
    for (int c = 0; c < juce::jmin(2, numChannels, buffer.getNumChannels()); ++c)
    {
        const Sample* samples = buffer.getReadPointer(c);
        double peak = 0.0;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Taken in double so both sample types compare alike; NaN fails the comparison and
            // infinities fail isfinite, so neither becomes the peak.
            const double magnitude = std::abs(static_cast<double>(samples[i]));
            if (magnitude > peak && std::isfinite(magnitude))
                peak = magnitude;
        }
        peaks[static_cast<size_t>(c)] = static_cast<float>(peak);
    }
    return peaks;
}

// The template is defined only in this file, so both precisions are instantiated here for callers
// elsewhere.
template std::array<float, 2> QN02Processor::measureBlockPeaks(const juce::AudioBuffer<float>&, int);
template std::array<float, 2> QN02Processor::measureBlockPeaks(const juce::AudioBuffer<double>&, int);

void QN02Processor::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, false);
}

void QN02Processor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, false);
}

void QN02Processor::processBlockBypassed(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, true);
}

void QN02Processor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockImpl(buffer, midi, true);
}

template <typename Sample>
void QN02Processor::processBlockImpl(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages,
                                     bool hostBypassed)
{
    juce::ScopedNoDenormals noDenormals;
    // The processor neither accepts nor produces MIDI, so incoming events are dropped.
    midiMessages.clear();

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();

    auto* mainBus = getBus(false, 0);
    // Main channels are limited to what the buffer actually has; a missing main bus gives 0.
    const int mainChannels = juce::jmin(bufferChannels, mainBus != nullptr ? mainBus->getNumberOfChannels() : 0);

    const auto trigger = korvale::findSideInput(*this, bufferChannels);
    // Refreshed every block from the side-input channels found, overriding the layout-based value
    // set in prepareToPlay.
    keyRouted.store(trigger.count > 0, std::memory_order_relaxed);

    // One snapshot per block; the host bypass flag goes in alongside the parameter values.
    engine.updateParameters(parameterPointers.snapshot(), hostBypassed);

    const auto transport = readTransport(getPlayHead());
    analysis.updateTransport(transport.position, transport.tempo, transport.beatsPerBar, transport.playing, numSamples);

    // Under host bypass the IN meters show the raw input, not the trimmed one.
    std::array<float, 2> inputPeaks {};
    if (hostBypassed)
        inputPeaks = measureBlockPeaks(buffer, mainChannels);

    const Sample* triggerPointers[2] = { nullptr, nullptr };
    // Collects up to two trigger channel pointers; the engine is passed nullptr when none are
    // usable.
    const int usedTriggerChannels = korvale::sideInputPointers(buffer, trigger, triggerPointers);

    engine.process(buffer.getArrayOfWritePointers(), mainChannels, numSamples,
                   usedTriggerChannels > 0 ? triggerPointers : nullptr, usedTriggerChannels);

    // Without host bypass the engine's own input measurement stands in for the meters.
    if (! hostBypassed)
        for (size_t c = 0; c < 2; ++c)
            inputPeaks[c] = static_cast<float>(engine.blockInputPeak[c]);
    // The engine measured what it wrote; only channels it left alone are measured here.
    std::array<float, 2> outputPeaks {};
    // Engine peaks are used when it processed at least the displayed channels (at most two). For
    // example, blockChannels 1 with a stereo main bus falls back to measuring the buffer.
    if (engine.blockChannels >= juce::jmin(2, mainChannels, bufferChannels))
        for (size_t c = 0; c < 2; ++c)
            outputPeaks[c] = static_cast<float>(engine.blockOutputPeak[c]);
    else
        outputPeaks = measureBlockPeaks(buffer, mainChannels);

    // The record of the recent past takes the block before the editors' accumulating meters
    // are raised (RecentMeters.h tells why).
    korvale::BlockMeters meters;
    for (int side = 0; side < 2; ++side)
    {
        // sidePeak maps a mono block onto both meter sides.
        meters.inputPeak[static_cast<size_t>(side)] = sidePeak(inputPeaks, mainChannels, side);
        meters.outputPeak[static_cast<size_t>(side)] = sidePeak(outputPeaks, mainChannels, side);
    }
    meters.durationMs = blockDurationMs(numSamples, engine.sampleRate);
    meters.hitCount = engine.hitCount;
    // One stamp serves both the recent record and the block stamp, so the two agree.
    const auto stamp = juce::Time::getMillisecondCounter();
    recentMeters.record(meters, stamp);

    for (size_t side = 0; side < 2; ++side)
    {
        // Raised rather than stored, so the editor sees the largest peak since it last emptied
        // these.
        raiseAtomically(inputPeak[side], meters.inputPeak[side]);
        raiseAtomically(outputPeak[side], meters.outputPeak[side]);
    }
    stampBlock(lastBlockTimeMs, lastBlockDurationMs, meters.durationMs, stamp);

    hitCounter.store(engine.hitCount, std::memory_order_relaxed);
}
