#pragma once

#include "shared/PresetEntry.h"

#include <juce_data_structures/juce_data_structures.h>

// The preset a processor last loaded or saved, as its state tree records it: name, category,
// factory flag and file path as properties, and the sound the preset set as a "PresetSound"
// child (what "modified" is judged against).
namespace korvale::presetidentity
{
// The type the recorded sound must have.
const juce::Identifier& soundType();

// The state's properties that record the preset.
const juce::Identifier& nameProperty();
const juce::Identifier& categoryProperty();
const juce::Identifier& factoryProperty();
const juce::Identifier& fileProperty();

// Records entry and its sound (a tree of soundType()) in state, replacing the previous
// record, every change through undoManager.
void record(juce::ValueTree& state, const PresetEntry& entry, const juce::ValueTree& sound,
            juce::UndoManager* undoManager);

juce::String name(const juce::ValueTree& state);
juce::String category(const juce::ValueTree& state);
bool isFactory(const juce::ValueTree& state);
juce::String filePath(const juce::ValueTree& state); // empty for a factory preset

// The recorded sound; invalid when none was recorded.
juce::ValueTree sound(const juce::ValueTree& state);
} // namespace korvale::presetidentity
