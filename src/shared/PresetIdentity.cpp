/*
 * Keeps the record of the last loaded or saved preset in a processor's state tree, under fixed
 * identifiers defined here. record writes four properties and replaces the sound child, passing
 * every change to the given undo manager. The readers return what was recorded, or an empty
 * string, false or an invalid tree when nothing was.
 */
#include "shared/PresetIdentity.h"

namespace korvale::presetidentity
{
namespace
{
const juce::Identifier presetNameId { "presetName" };
const juce::Identifier presetCategoryId { "presetCategory" };
const juce::Identifier presetFactoryId { "presetFactory" };
const juce::Identifier presetFileId { "presetFile" };
} // namespace

const juce::Identifier& soundType()
{
    static const juce::Identifier type { "PresetSound" };
    return type;
}

const juce::Identifier& nameProperty()
{
    return presetNameId;
}

const juce::Identifier& categoryProperty()
{
    return presetCategoryId;
}

const juce::Identifier& factoryProperty()
{
    return presetFactoryId;
}

const juce::Identifier& fileProperty()
{
    return presetFileId;
}

void record(juce::ValueTree& state, const PresetEntry& entry, const juce::ValueTree& sound,
            juce::UndoManager* undoManager)
{
    state.setProperty(presetNameId, entry.name, undoManager);
    state.setProperty(presetCategoryId, entry.category, undoManager);
    state.setProperty(presetFactoryId, entry.isFactory, undoManager);
    // A factory preset has no file, so its path is stored empty and filePath reads back an empty
    // string.
    state.setProperty(presetFileId, entry.isFactory ? juce::String() : entry.file.getFullPathName(), undoManager);

    // The earlier sound child is removed before the new one is appended, so repeated records do
    // not pile up children of this type.
    const auto previous = state.getChildWithName(soundType());
    if (previous.isValid())
        state.removeChild(previous, undoManager);

    state.appendChild(sound, undoManager);
}

juce::String name(const juce::ValueTree& state)
{
    return state[presetNameId].toString();
}

juce::String category(const juce::ValueTree& state)
{
    return state[presetCategoryId].toString();
}

bool isFactory(const juce::ValueTree& state)
{
    // The false default makes a state that never recorded a preset read as not factory.
    return static_cast<bool>(state.getProperty(presetFactoryId, false));
}

juce::String filePath(const juce::ValueTree& state)
{
    return state[presetFileId].toString();
}

juce::ValueTree sound(const juce::ValueTree& state)
{
    return state.getChildWithName(soundType());
}
} // namespace korvale::presetidentity
