#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The two A/B sounds a processor keeps in its state tree: each stored as an "ABSound" child
// with its "slot", and the live slot in the state's "abSlot" property.
namespace korvale::ab
{
constexpr int slotA = 0;
constexpr int slotB = 1;

// The type of a stored A/B sound.
const juce::Identifier& soundType();

// The property of a stored A/B sound that holds its slot.
const juce::Identifier& slotProperty();

// The state's property that holds the live slot.
const juce::Identifier& liveSlotProperty();

// The live slot: slotB when the state says so, slotA otherwise.
int liveSlot(const juce::ValueTree& state);
void setLiveSlot(juce::ValueTree& state, int slot, juce::UndoManager* undoManager);

// The stored sound of slot, when the state holds one.
juce::ValueTree findSlot(const juce::ValueTree& state, int slot);

// Replaces the stored sound of slot by stored, which is marked with the slot and kept as is.
void replaceSlot(juce::ValueTree& state, int slot, juce::ValueTree stored, juce::UndoManager* undoManager);

// Stores a copy of sound's properties as the sound of slot.
void storeSound(juce::ValueTree& state, int slot, const juce::ValueTree& sound, juce::UndoManager* undoManager);

// How a processor reads its live sound and applies a stored one (as host-visible gestures).
struct SoundAccess
{
    std::function<juce::ValueTree()> capture;
    std::function<void(const juce::ValueTree&)> apply;
};

// The A/B switch, one undoable step: the live sound is stored in the live slot, the other
// slot's sound applied (or, when it holds none yet, given the live sound) and made live.
void switchSlots(juce::ValueTree& state, juce::UndoManager& undoManager, const SoundAccess& sounds);

// The A/B copy, one undoable step: the live sound becomes the other slot's sound.
void copyToOtherSlot(juce::ValueTree& state, juce::UndoManager& undoManager, const SoundAccess& sounds);
} // namespace korvale::ab
