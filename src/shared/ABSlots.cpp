#include "shared/ABSlots.h"

#include "shared/StoredNumber.h"

namespace korvale::ab
{
namespace
{
const juce::Identifier slotId { "slot" };
const juce::Identifier liveSlotId { "abSlot" };
} // namespace

const juce::Identifier& soundType()
{
    static const juce::Identifier type { "ABSound" };
    return type;
}

int liveSlot(const juce::ValueTree& state)
{
    return static_cast<int>(state.getProperty(liveSlotId, slotA)) == slotB ? slotB : slotA;
}

void setLiveSlot(juce::ValueTree& state, int slot, juce::UndoManager* undoManager)
{
    state.setProperty(liveSlotId, slot, undoManager);
}

juce::ValueTree findSlot(const juce::ValueTree& state, int slot)
{
    for (const auto& child : state)
    {
        double value = 0.0;
        if (child.hasProperty(slotId) && parseStoredNumber(child[slotId], value) && value == slot)
            return child;
    }
    return {};
}

void replaceSlot(juce::ValueTree& state, int slot, juce::ValueTree stored, juce::UndoManager* undoManager)
{
    const auto previous = findSlot(state, slot);
    if (previous.isValid())
        state.removeChild(previous, undoManager);

    stored.setProperty(slotId, slot, nullptr);
    state.appendChild(stored, undoManager);
}
} // namespace korvale::ab
