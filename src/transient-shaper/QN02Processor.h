#pragma once

#include "shared/ParameterUndo.h"
#include "shared/PresetEntry.h"
#include "shared/RecentMeters.h"
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/TransientEngine.h"
#include "transient-shaper/TransientParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace qn01::knob
{
class BodyCache;
}

// QN-02 Transient Shaper: wires parameters, buses, meters and the hit analysis to the engine.
class QN02Processor : public juce::AudioProcessor
{
public:
    using ParameterSpec = TransientParameterRow;

    static constexpr int numParameterSpecs = static_cast<int>(transientParameterTable.size());
    static constexpr const std::array<ParameterSpec, numParameterSpecs>& parameterSpecs = transientParameterTable;
    static constexpr const ParameterSpec& sensitivityRow = transientSensitivityRow;

    // The value of a knob parameter as the host and the editor show it.
    static juce::String formatParameterValue(const ParameterSpec& row, double value);
    // True, with value set, when the typed text reads as a value of the parameter.
    static bool parseParameterText(const ParameterSpec& row, const juce::String& text, double& value);
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The framework's atomic raw values, looked up once; read by the audio thread per block.
    struct ParameterPointers
    {
        explicit ParameterPointers(juce::AudioProcessorValueTreeState& state);
        TransientEngine::Parameters snapshot() const;

        std::array<std::atomic<float>*, numParameterSpecs> table {};
        std::atomic<float>* bypass = nullptr;
        std::atomic<float>* focus = nullptr;
        std::atomic<float>* driveTarget = nullptr;
        std::atomic<float>* externalTrigger = nullptr;
        std::atomic<float>* delta = nullptr;
        std::atomic<float>* safetyClip = nullptr;
        std::atomic<float>* sensitivity = nullptr;
        std::atomic<float>* driveComp = nullptr;
        // The "bypass" parameter itself: the wrapper asks for it before every block.
        juce::AudioProcessorParameter* bypassParameter = nullptr;
    };

    QN02Processor();
    ~QN02Processor() override;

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

    // Largest magnitude of each of the first two of numChannels channels; 0 for a buffer
    // marked clear or without samples.
    template <typename Sample>
    static std::array<float, 2> measureBlockPeaks(const juce::AudioBuffer<Sample>& buffer, int numChannels);

    // Plug-in state (QN02State.cpp). Only documents of schema 1 are restored.
    static constexpr int stateSchemaVersion = 1;
    // 1 without "schemaVersion"; the whole number from 1 to 1000 it holds; else -1.
    static int readSchemaVersion(const juce::ValueTree& tree);
    static bool isStoredSound(const juce::ValueTree& tree);

    // Settings (QN02Settings.cpp).
    static std::unique_ptr<juce::PropertiesFile> openSettingsFile();
    float getEditorScale();
    static void writeWindowSizeSetting(float scale);

    // Presets (QN02Presets.cpp). Errors go into error, untouched on success.
    static const juce::StringArray& getPresetCategories();
    static const PresetArray& getFactoryPresets();
    static PresetArray buildFactoryPresetList();
    static juce::File getUserPresetFolder();
    static juce::String categoryForFile(const juce::File& file);
    PresetArray getPresetList() const;
    bool savePreset(const juce::File& file, juce::String& error);
    bool loadPresetFile(const juce::File& file, juce::String& error, int* limitedCount);
    bool loadPreset(const PresetEntry& entry, juce::String& error, int* limitedCount);
    bool applyPresetTree(const juce::ValueTree& tree, const PresetEntry& entry, juce::String& error, int* limitedCount);
    void setPresetInfo(const PresetEntry& entry);
    int stepPreset(int direction, juce::String& error);
    juce::String getPresetName() const;
    juce::String getPresetCategory() const;
    bool isFactoryPreset() const;
    // The current preset's file when "save over" may replace it, else an empty File.
    juce::File getPresetFile() const;
    bool isPresetModified() const;
    // Where saving name into folder (relative to the user preset folder, "/"-separated)
    // writes; an empty File when the name or folder is refused.
    juce::File getSaveTargetFile(const juce::String& folder, const juce::String& name) const;

    // A/B comparison (QN02ABCompare.cpp).
    juce::ValueTree captureSound() const;
    void applySound(const juce::ValueTree& sound);
    int getABSlot() const; // 1 when B is live
    void storeABSound(int slot, const juce::ValueTree& sound);
    void switchAB();
    void copyAB();

    std::shared_ptr<juce::SharedResourcePointer<qn01::knob::BodyCache>> knobBodyCache;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    korvale::dynamics::ParameterUndo parameterUndo;

    // Editor settings kept per instance.
    std::atomic<int> editorPage { 0 };
    std::atomic<bool> editorPageLocked { false };
    std::atomic<float> editorScale { 0.0f }; // 0: not yet known

    ParameterPointers parameterPointers;
    TransientEngine engine;
    HitAnalysis analysis;

    // Meters: written by the audio thread once per block, read by the editor's timer. The
    // peaks only ever rise here; the editor empties them with exchange.
    std::array<std::atomic<float>, 2> inputPeak {};
    std::array<std::atomic<float>, 2> outputPeak {};
    // The millisecond counter after the last block and that block's length in milliseconds:
    // the editor's meters hold between the host's blocks while these stay fresh.
    std::atomic<juce::uint32> lastBlockTimeMs { 0 };
    std::atomic<juce::uint32> lastBlockDurationMs { 0 };
    std::atomic<std::int64_t> hitCounter { 0 };
    std::atomic<bool> keyRouted { false };
    // The same meters block by block over the last seconds, for an editor a host hid.
    korvale::RecentMeters recentMeters;

private:
    template <typename Sample>
    void processBlockImpl(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages, bool hostBypassed);

    void resetMeters();
    void rememberPresetFile(const juce::File& file);

    // User preset files this instance loaded or saved itself: "save over" may target them
    // even outside the user preset folder. Never taken from a restored state.
    juce::Array<juce::File> presetFilesOfThisInstance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN02Processor)
};
