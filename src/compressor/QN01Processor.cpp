/*
 * Sets up the processor's buses, undo history, parameter state and engine, and answers the host's
 * lifecycle calls. Members are built in declaration order: the value tree state needs the layout,
 * and ParameterPointers looks its ids up in that state, so it must come after it. prepareToPlay
 * readies the engine with the current parameter snapshot and clears the meters. reset and
 * releaseResources clear the engine and the meters, including the RMS accumulators.
 */
#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"
#include "shared/ModuleImage.h"
#include "shared/PluginBuses.h"

namespace
{
// Undo history limits: units (an edit is 16) and the transactions always kept.
constexpr int undoMaxUnits = 30000;
// At 16 units per edit, 30000 units hold about 1875 edits before older transactions may be
// dropped, never fewer than 30.
constexpr int undoMinTransactions = 30;

// Stored as currentSampleRate when the host reports a non-positive rate.
constexpr double fallbackSampleRate = 48000.0;
// The key meter's floor, matching keyPeakDb's starting value.
constexpr float silentKeyDb = -240.0f;
} // namespace

QN01Processor::QN01Processor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)
                               .withInput("Sidechain", juce::AudioChannelSet::stereo(), false)),
      undoManager(undoMaxUnits, undoMinTransactions),
      parameters(*this, nullptr, "QN01State", createParameterLayout()),
      parameterUndo(*this, undoManager),
      parameterPointers(parameters)
{
    // The engine's fixed latency, reported here and again on every prepare.
    setLatencySamples(CompressorEngine::latencySamples);
}

QN01Processor::~QN01Processor() = default;

const juce::String QN01Processor::getName() const
{
    return "QN-01 Studio Compressor";
}

void QN01Processor::prepareToPlay(double sampleRate, int)
{
    // The engine starts from the current parameter values rather than defaults.
    const auto snapshot = parameterPointers.snapshot();
    auto* mainInput = getBus(true, 0);
    // No main input bus gives zero channels.
    const int channels = mainInput != nullptr ? mainInput->getNumberOfChannels() : 0;

    engine.prepare(sampleRate, channels, snapshot);
    currentSampleRate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    // Bypass display starts from the bypass parameter; reset clears it.
    displayBypassed.store(snapshot.bypass, std::memory_order_relaxed);
    resetMeters();
    recentMeters.clear();
    setLatencySamples(CompressorEngine::latencySamples);
    korvale::touchOwnModuleImage();
}

void QN01Processor::releaseResources()
{
    // Releasing does the same as reset: the engine and all meters are cleared.
    reset();
}

void QN01Processor::reset()
{
    displayBypassed.store(false, std::memory_order_relaxed);
    engine.reset();
    resetMeters();
    // The RMS accumulators are cleared here, not in resetMeters, so prepareToPlay leaves them as
    // they were.
    rmsSumOfSquares.store(0.0, std::memory_order_relaxed);
    rmsSampleCount.store(0, std::memory_order_relaxed);
}

void QN01Processor::resetMeters()
{
    gainReductionDb.store(0.0f, std::memory_order_relaxed);
    keyPeakDb.store(silentKeyDb, std::memory_order_relaxed);
    for (auto& peak : inputPeak)
        peak.store(0.0f, std::memory_order_relaxed);
    for (auto& peak : outputPeak)
        peak.store(0.0f, std::memory_order_relaxed);
    externalSidechainActive.store(false, std::memory_order_relaxed);
}

bool QN01Processor::supportsDoublePrecisionProcessing() const
{
    return true;
}
double QN01Processor::getTailLengthSeconds() const
{
    // Half a second of tail is reported to the host after input stops.
    return 0.5;
}
bool QN01Processor::acceptsMidi() const
{
    return false;
}
bool QN01Processor::producesMidi() const
{
    return false;
}

juce::AudioProcessorParameter* QN01Processor::getBypassParameter() const
{
    // The host's own bypass maps to the "bypass" parameter, so both act as one control.
    return parameterPointers.bypassParameter;
}

juce::AudioProcessorEditor* QN01Processor::createEditor()
{
    // The caller takes ownership of the new editor.
    return new QN01Editor(*this);
}

bool QN01Processor::hasEditor() const
{
    return true;
}

bool QN01Processor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Accepts the main bus with or without the sidechain input.
    return korvale::isMainWithOptionalSideInput(layouts);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Plug-in wrappers call this to create each instance and own the result.
    return new QN01Processor();
}
