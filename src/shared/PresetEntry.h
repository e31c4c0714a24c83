#pragma once

#include <juce_core/juce_core.h>

// One row of a preset list: an embedded factory preset (its XML text) or a user file.
struct PresetEntry
{
    juce::String category;
    juce::String name;
    bool isFactory = false;
    juce::File file;         // empty for factory presets
    juce::String factoryXml; // empty for user presets
};

// The list an editor browses: factory presets first, then the user's files.
struct PresetArray : public juce::Array<PresetEntry>
{
    using juce::Array<PresetEntry>::Array;

    // A copy of entry index, or an empty user entry when index is out of range.
    PresetEntry getEntry(int index) const;
};
