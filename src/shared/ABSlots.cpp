/*
 * Keeps two A/B sounds as "ABSound" children of a processor's state tree, each marked with its
 * slot, and keeps the live slot in a state property. switchSlots and copyToOtherSlot each wrap
 * their edits in one named undo transaction. They read and apply sounds only through the
 * SoundAccess callbacks.
 */
#include "shared/ABSlots.h"

#include "shared/StoredNumber.h"

namespace korvale::ab
{
namespace
{
const juce::Identifier slotId { "slot" };
} // namespace

const juce::Identifier& slotProperty()
{
    return slotId;
}

const juce::Identifier& liveSlotProperty()
{
    static const juce::Identifier property { "abSlot" };
    return property;
}

const juce::Identifier& soundType()
{
    static const juce::Identifier type { "ABSound" };
    return type;
}

int liveSlot(const juce::ValueTree& state)
{
    // A missing property reads as slotA, and so does any stored value other than slotB.
    return static_cast<int>(state.getProperty(liveSlotProperty(), slotA)) == slotB ? slotB : slotA;
}

void setLiveSlot(juce::ValueTree& state, int slot, juce::UndoManager* undoManager)
{
    state.setProperty(liveSlotProperty(), slot, undoManager);
}

juce::ValueTree findSlot(const juce::ValueTree& state, int slot)
{
    for (const auto& child : state)
    {
        double value = 0.0;
        // The first child whose slot parses to this number is returned. When no child matches, an
        // invalid tree is returned.
        if (child.hasProperty(slotId) && parseStoredNumber(child[slotId], value) && value == slot)
            return child;
    }
    return {};
}

void replaceSlot(juce::ValueTree& state, int slot, juce::ValueTree stored, juce::UndoManager* undoManager)
{
    jassert(slot == slotA || slot == slotB);
    jassert(stored.isValid());
    const auto previous = findSlot(state, slot);
    if (previous.isValid())
        state.removeChild(previous, undoManager);

    // The slot is marked outside the undo manager while the tree is still detached. The append
    // below is the undoable step.
    stored.setProperty(slotId, slot, nullptr);
    state.appendChild(stored, undoManager);
}

void storeSound(juce::ValueTree& state, int slot, const juce::ValueTree& sound, juce::UndoManager* undoManager)
{
    juce::ValueTree stored(soundType());
    stored.copyPropertiesFrom(sound, nullptr);
    replaceSlot(state, slot, stored, undoManager);
}

void switchSlots(juce::ValueTree& state, juce::UndoManager& undoManager, const SoundAccess& sounds)
{
    jassert(sounds.capture != nullptr && sounds.apply != nullptr);
    undoManager.beginNewTransaction("A/B");

    const int live = liveSlot(state);
    // The live sound is stored first, so edits made since the last switch are kept.
    storeSound(state, live, sounds.capture(), &undoManager);

    const int other = 1 - live;
    const auto recalled = findSlot(state, other);
    if (recalled.isValid())
        sounds.apply(recalled.createCopy());
    else
        storeSound(state, other, sounds.capture(), &undoManager);

    setLiveSlot(state, other, &undoManager);
    // Opening a fresh transaction keeps later edits out of the A/B step.
    undoManager.beginNewTransaction();
}

void copyToOtherSlot(juce::ValueTree& state, juce::UndoManager& undoManager, const SoundAccess& sounds)
{
    jassert(sounds.capture != nullptr);
    undoManager.beginNewTransaction("Copy A/B");
    storeSound(state, 1 - liveSlot(state), sounds.capture(), &undoManager);
    undoManager.beginNewTransaction();
}
} // namespace korvale::ab
