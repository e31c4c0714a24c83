#pragma once

#include "compressor/CompressorEngine.h"
#include "shared/ParameterUndo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace qn01::knob
{
class BodyCache;
}

// QN-01 Studio Compressor: wires parameters, buses, meters and state to the engine.
class QN01Processor : public juce::AudioProcessor
{
public:
    // One float parameter: the record the layout, the texts and the editor's knobs read.
    struct ParameterSpec
    {
        const char* id;
        const char* name;
        const char* unit;
        float min;
        float max;
        float step;
        float defaultValue;
        float skewCentre;

        // True, with value set, when the text reads as a value of this parameter.
        bool valueFromText(juce::String text, double& value) const;
    };

    static constexpr int numParameterSpecs = 14;
    static const std::array<ParameterSpec, numParameterSpecs> parameterSpecs;
    static const ParameterSpec inputTrimSpec;
    static const ParameterSpec linkSpec;

    static juce::String formatParameterValue(const ParameterSpec& spec, double value);
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The framework's atomic raw values, looked up once; read by the audio thread per block.
    struct ParameterPointers
    {
        explicit ParameterPointers(juce::AudioProcessorValueTreeState& state);
        CompressorEngine::Parameters snapshot() const;

        std::array<std::atomic<float>*, numParameterSpecs> table {};
        std::atomic<float>* bypass = nullptr;
        std::atomic<float>* sidechainSource = nullptr;
        std::atomic<float>* adaptiveRecovery = nullptr;
        std::atomic<float>* inputTrim = nullptr;
        std::atomic<float>* link = nullptr;
        std::atomic<float>* safetyClip = nullptr;
        std::atomic<float>* smoothPeak = nullptr;
        std::atomic<float>* driveComp = nullptr;
        std::atomic<float>* sidechainSlope = nullptr;
    };

    QN01Processor();
    ~QN01Processor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    korvale::dynamics::ParameterUndo parameterUndo;
    std::shared_ptr<juce::SharedResourcePointer<qn01::knob::BodyCache>> knobBodyCache;
    ParameterPointers parameterPointers;
    CompressorEngine engine;

    // Meters: written by the audio thread once per block, read by the editor's timer.
    // The accumulating ones are emptied by the reader with exchange.
    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<float> keyPeakDb { -240.0f };
    std::atomic<float> detectorLevelDb { -240.0f };
    std::atomic<juce::uint32> lastBlockTimeMs { 0 };
    std::atomic<juce::uint32> lastBlockDurationMs { 0 };
    double currentSampleRate = 48000.0;
    std::atomic<double> rmsSumOfSquares { 0.0 };
    std::atomic<juce::int64> rmsSampleCount { 0 };
    std::array<std::atomic<float>, 2> inputPeak {};
    std::array<std::atomic<float>, 2> outputPeak {};
    std::atomic<bool> externalSidechainActive { false };
    std::atomic<bool> displayBypassed { false };

    // Editor settings kept per instance (and, but for the listen flag, in the state).
    std::atomic<int> editorPage { 0 };
    std::atomic<bool> editorPageLocked { false };
    std::atomic<float> editorScale { 0.0f }; // 0: not yet known
    std::atomic<float> vuReference { -18.0f };
    std::atomic<bool> colourShape { false };
    std::atomic<bool> sidechainListen { false };

private:
    template <typename Sample>
    void processBlockImpl(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages, bool hostBypassed);

    void resetMeters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN01Processor)
};
