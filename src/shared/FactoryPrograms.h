#pragma once

#include "shared/PresetEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Hosts of the AudioUnit format browse programs rather than presets: there the factory
// presets are the programs. Every other format has the one program "Default" and presets of
// its own, and changing programs changes nothing.
namespace korvale::programs
{
bool areFactoryPresets(const juce::AudioProcessor& processor);

int count(const juce::AudioProcessor& processor, const PresetArray& factory);

// The program of the loaded preset: its place among the factory presets, or 0.
int current(const juce::AudioProcessor& processor, const PresetArray& factory, bool isFactoryPreset,
            const juce::String& category, const juce::String& name);

// The factory preset program index loads; null when there is none.
const PresetEntry* find(const juce::AudioProcessor& processor, const PresetArray& factory, int index);

// "category: name" of that preset, or "Default".
juce::String name(const juce::AudioProcessor& processor, const PresetArray& factory, int index);
} // namespace korvale::programs
