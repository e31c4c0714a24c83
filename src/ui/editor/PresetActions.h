#pragma once

#include "shared/PresetEntry.h"
#include "ui/editor/PresetRows.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace qn01
{
// What a processor answers about presets, as the PRESETS and SAVE PRESET pages ask it. The
// kit knows no plug-in: presetActionsFor binds a processor by the functions both processors
// name alike.
struct PresetActions
{
    std::function<PresetArray()> list;      // factory entries, then user entries
    std::function<CurrentPreset()> current; // the preset the sound came from
    std::function<bool()> modified;         // the sound differs from that preset
    std::function<bool(const PresetEntry&, juce::String& error, int* limited)> load;
    std::function<bool(const juce::File&, juce::String& error, int* limited)> loadFile;
    std::function<int(int direction, juce::String& error)> step; // the entry loaded, or -1
    std::function<bool(const juce::File&, juce::String& error)> write;
    std::function<juce::File(const juce::String& folder, const juce::String& name)> saveTarget;
    std::function<juce::File()> userFolder;
    std::function<juce::StringArray()> categories; // the factory categories, in their order
};

template <typename Processor>
PresetActions presetActionsFor(Processor& processor)
{
    auto& p = processor;
    PresetActions actions;
    actions.list = [&p] { return p.getPresetList(); };
    actions.current = [&p] {
        return CurrentPreset { p.getPresetName(), p.getPresetCategory(), p.isFactoryPreset(), p.getPresetFile() };
    };
    actions.modified = [&p] { return p.isPresetModified(); };
    actions.load = [&p](const PresetEntry& entry, juce::String& error, int* limited) {
        return p.loadPreset(entry, error, limited);
    };
    actions.loadFile = [&p](const juce::File& file, juce::String& error, int* limited) {
        return p.loadPresetFile(file, error, limited);
    };
    actions.step = [&p](int direction, juce::String& error) { return p.stepPreset(direction, error); };
    actions.write = [&p](const juce::File& file, juce::String& error) { return p.savePreset(file, error); };
    actions.saveTarget = [&p](const juce::String& folder, const juce::String& name) {
        return p.getSaveTargetFile(folder, name);
    };
    actions.userFolder = [] { return Processor::getUserPresetFolder(); };
    actions.categories = [] { return Processor::getPresetCategories(); };
    return actions;
}

// What a preset action came to, for the editor's own message on the readout line: its texts,
// their case and how long they stay are the editor's.
struct PresetOutcome
{
    enum class Kind
    {
        loaded,             // from the list, a step, a file: presetName, limited
        saved,              // presetName (the saved file's name)
        failed,             // a load, step or write failed: error, the processor's message
        cannotCreateFolder, // the user preset folder, or a save's folder, could not be made
        needsName,          // SAVE without a usable name
        confirmReplace      // SAVE on an existing file, first press: file
    };

    Kind kind = Kind::loaded;
    juce::String presetName;
    int limited = 0; // values the loader clamped
    juce::String error;
    juce::File file;
};
} // namespace qn01
