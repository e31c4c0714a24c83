/*
 * Maps a factory preset list onto the host's program interface, but only under the Audio Unit
 * wrapper. There each factory entry is one program, while every other wrapper sees a single
 * program named Default.
 */
#include "shared/FactoryPrograms.h"

namespace korvale::programs
{
bool areFactoryPresets(const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_AudioUnit;
}

int count(const juce::AudioProcessor& processor, const PresetArray& factory)
{
    // The count is at least 1, so an empty list still reports one program.
    return areFactoryPresets(processor) ? juce::jmax(1, factory.size()) : 1;
}

int current(const juce::AudioProcessor& processor, const PresetArray& factory, bool isFactoryPreset,
            const juce::String& category, const juce::String& name)
{
    if (! areFactoryPresets(processor) || ! isFactoryPreset)
        return 0;

    for (int i = 0; i < factory.size(); ++i)
        if (factory.getReference(i).category == category && factory.getReference(i).name == name)
            return i;
    // A user preset, or a factory one no longer in the list, reports program 0.
    return 0;
}

const PresetEntry* find(const juce::AudioProcessor& processor, const PresetArray& factory, int index)
{
    if (! areFactoryPresets(processor) || ! juce::isPositiveAndBelow(index, factory.size()))
        return nullptr;
    return &factory.getReference(index);
}

juce::String name(const juce::AudioProcessor& processor, const PresetArray& factory, int index)
{
    const auto* entry = find(processor, factory, index);
    // An entry named "Tight" in the category "Bass" reads as "Bass: Tight".
    return entry != nullptr ? entry->category + ": " + entry->name : juce::String("Default");
}
} // namespace korvale::programs
