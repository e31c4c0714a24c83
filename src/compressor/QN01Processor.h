#pragma once

#include "compressor/CompressorEngine.h"
#include "compressor/CompressorParameterTable.h"
#include "shared/ParameterUndo.h"
#include "shared/PresetEntry.h"
#include "shared/RecentMeters.h"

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

    static constexpr int numParameterSpecs = static_cast<int>(compressorParameterTable.size());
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
        // The "bypass" parameter itself: the wrapper asks for it before every block.
        juce::AudioProcessorParameter* bypassParameter = nullptr;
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

    // Plug-in state (QN01State.cpp). Documents of schema 1 to the current one are read.
    static constexpr int currentSchemaVersion = 10;
    // 1 without "schemaVersion"; the whole number it holds (magnitude at most 1000); else -1.
    static int readSchemaVersion(const juce::ValueTree& tree);
    static bool isStoredSound(const juce::ValueTree& tree);

    // Presets (QN01Presets.cpp). Errors go into error, untouched on success.
    static const juce::StringArray& getPresetCategories();
    static const PresetArray& getFactoryPresets();
    static PresetArray buildFactoryPresetList();
    static juce::File getUserPresetFolder();
    static juce::String categoryForFile(const juce::File& file);
    PresetArray getPresetList() const;
    bool loadPreset(const PresetEntry& entry, juce::String& error, int* limitedCount);
    bool applyPresetTree(const juce::ValueTree& tree, const PresetEntry& entry, juce::String& error, int* limitedCount);
    void setPresetInfo(const PresetEntry& entry);
    bool loadPresetFile(const juce::File& file, juce::String& error, int* limitedCount);
    int stepPreset(int direction, juce::String& error);
    bool isPresetModified() const;
    bool savePreset(const juce::File& file, juce::String& error);
    juce::String getPresetName() const;
    juce::String getPresetCategory() const;
    bool isFactoryPreset() const;
    // The current preset's file when "save over" may replace it, else an empty File.
    juce::File getPresetFile() const;
    // Where saving name into folder (relative to the user preset folder, "/"-separated)
    // writes; an empty File when the name or folder is refused.
    juce::File getSaveTargetFile(const juce::String& folder, const juce::String& name) const;

    // A/B comparison and undo (QN01ABCompare.cpp).
    bool getABSlot() const; // true when B is live
    juce::ValueTree captureABSound() const;
    void storeABSound(int slot, const juce::ValueTree& sound);
    void applySound(const juce::ValueTree& sound);
    void switchAB();
    void copyAB();
    void undo();
    void redo();

    // Settings (QN01Settings.cpp).
    static std::unique_ptr<juce::PropertiesFile> openSettingsFile();
    // The levels (dBFS) that may read 0 VU, the default first.
    static constexpr float vuReferenceLevels[] = { -18.0f, -14.0f, -10.0f, -8.0f };
    static float snapVuReference(double dBFS);
    float getEditorScale();
    static void writeWindowSizeSetting(float scale);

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
    // The same meters block by block over the last seconds, for an editor a host hid.
    korvale::RecentMeters recentMeters;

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
    // A copy of the parameter state with its PARAM children in parameter order (the framework
    // keeps them sorted by id), as documents and preset files list them.
    juce::ValueTree copyStateInParameterOrder();
    void rememberPresetFile(const juce::File& file);

    // User preset files this instance loaded or saved itself: "save over" may target them
    // even outside the user preset folder. Never taken from a restored state.
    juce::Array<juce::File> presetFilesOfThisInstance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN01Processor)
};
