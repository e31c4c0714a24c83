/*
 * Sets up the processor: a stereo main input and output plus an optional stereo External Trigger
 * input, the undo manager, the parameter value tree and the cached parameter pointers.
 * prepareToPlay prepares the engine with the current parameter snapshot and reports the lookahead
 * plus the drive stage delay as latency. It then configures the hit analysis, hands it to the
 * engine and clears the meters. reset, which releaseResources calls, clears the engine, the
 * analysis and the meters.
 */
#include "transient-shaper/QN02Processor.h"

#include "shared/ModuleImage.h"
#include "shared/PluginBuses.h"
#include "transient-shaper/editor/QN02Editor.h"

namespace
{
// Undo history limits: units (an edit is 16) and the transactions always kept.
constexpr int undoMaxUnits = 30000;
constexpr int undoMinTransactions = 30;

// Seconds the bypass crossfade rings on after the input stops.
constexpr double tailSeconds = 0.02;
} // namespace

// The members are declared in the order undoManager, parameters, parameterUndo, parameterPointers,
// so each already exists when the next is built from it. The value tree state itself is given a
// null undo manager.
QN02Processor::QN02Processor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)
                               .withInput("External Trigger", juce::AudioChannelSet::stereo(), false)),
      undoManager(undoMaxUnits, undoMinTransactions),
      parameters(*this, nullptr, "QN02State", createParameterLayout()),
      parameterUndo(*this, undoManager),
      parameterPointers(parameters)
{
    // No latency until prepareToPlay knows the sample rate.
}

QN02Processor::~QN02Processor() = default;

const juce::String QN02Processor::getName() const
{
    return "QN-02 Transient Shaper";
}

void QN02Processor::prepareToPlay(double sampleRate, int)
{
    const auto snapshot = parameterPointers.snapshot();
    auto* mainInput = getBus(true, 0);
    const int channels = mainInput != nullptr ? mainInput->getNumberOfChannels() : 0;

    engine.prepare(sampleRate, channels, snapshot);
    // Latency is known only after engine.prepare has set the lookahead for this sample rate.
    setLatencySamples(engine.lookahead + TransientEngine::driveStageDelay);

    analysis.configure(sampleRate, engine.lookahead);
    // The analysis is configured before the engine is given its pointer.
    engine.analysis = &analysis;

    auto* trigger = getBusCount(true) >= 2 ? getBus(true, 1) : nullptr;
    // A first guess from the bus layout; every block then overwrites it from the trigger channels
    // actually found.
    keyRouted.store(trigger != nullptr && trigger->getNumberOfChannels() > 0, std::memory_order_relaxed);
    resetMeters();
    recentMeters.clear();
    korvale::touchOwnModuleImage();
}

void QN02Processor::releaseResources()
{
    reset();
}

void QN02Processor::reset()
{
    engine.reset();
    analysis.reset();
    resetMeters();
}

void QN02Processor::resetMeters()
{
    for (auto& peak : inputPeak)
        peak.store(0.0f, std::memory_order_relaxed);
    for (auto& peak : outputPeak)
        peak.store(0.0f, std::memory_order_relaxed);
    hitCounter.store(0, std::memory_order_relaxed);
}

bool QN02Processor::supportsDoublePrecisionProcessing() const
{
    return true;
}
double QN02Processor::getTailLengthSeconds() const
{
    return tailSeconds;
}
bool QN02Processor::acceptsMidi() const
{
    return false;
}
bool QN02Processor::producesMidi() const
{
    return false;
}

juce::AudioProcessorParameter* QN02Processor::getBypassParameter() const
{
    return parameterPointers.bypassParameter;
}

juce::AudioProcessorEditor* QN02Processor::createEditor()
{
    return new QN02Editor(*this);
}

bool QN02Processor::hasEditor() const
{
    return true;
}

bool QN02Processor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Accepts only a main layout with the side input optional, as the shared check defines it.
    return korvale::isMainWithOptionalSideInput(layouts);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QN02Processor();
}
