#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What a plug-in state carries besides its parameters: the A/B sounds ("ABSound" children and
// the live slot "abSlot") and the preset identity ("presetName", "presetCategory",
// "presetFactory", "presetFile" and the "PresetSound" child). A project's copy of a state may
// come from anywhere, and whatever a restore keeps is written back at every later save, so a
// restore keeps only what such a state can really hold.
namespace korvale::stateextras
{
// A preset's name is the name of its file without the extension (or a factory preset's name),
// and no file system gives a file a longer name than this.
constexpr int longestPresetName = 255;

// A category is a path of folders below the preset folder and a preset file a full path:
// neither can be longer than a path on this platform.
int longestPresetPath();

// The values of a stored sound are numbers; no number we read has a longer text than this.
constexpr int longestSoundValue = 64;

// An "ABSound" or a "PresetSound".
bool isStoredSound(const juce::ValueTree& tree);

// What a state without "presetFactory" leaves in the restored state: no flag (a state that
// never loaded a preset has none), or the flag off.
enum class MissingFactoryFlag
{
    unset,
    off
};

// Replaces next's stored sounds, preset identity and live slot by those of stored:
// - every stored sound of stored, in its order, with only the properties a sound has (those
//   named by one of parameterIds, and an "ABSound"'s "slot") and without the ones whose text
//   is longer than longestSoundValue (and without children: sounds have none);
// - "presetName", "presetCategory" and "presetFile", those stored has, as text, each only when
//   it is within its bound: a longer one is left out (without a name the state has no preset
//   to show, as one that never loaded any);
// - "presetFactory" as the flag it is (on from 0.5 up), unset when it does not parse, and as
//   missingFactoryFlag says when absent;
// - "abSlot" as 1 or 0 (the stored value from 0.5 up; 0 when absent), unset when it does
//   not parse.
void replaceStoredExtras(const juce::ValueTree& stored, juce::ValueTree& next, const juce::StringArray& parameterIds,
                         MissingFactoryFlag missingFactoryFlag);
} // namespace korvale::stateextras
