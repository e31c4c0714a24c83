#include "compressor/QN01Processor.h"

#include "compressor/QN01Schema.h"
#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"

namespace
{
const juce::Identifier abSoundType { "ABSound" };
const juce::Identifier slotId { "slot" };
const juce::Identifier abSlotId { "abSlot" };

constexpr int slotA = 0;
constexpr int slotB = 1;

// The stored sound of slot, when the state holds one.
juce::ValueTree findSlot(const juce::ValueTree& state, int slot)
{
    for (const auto& child : state)
    {
        double value = 0.0;
        if (child.hasProperty(slotId) && korvale::parseStoredNumber(child[slotId], value) && value == slot)
            return child;
    }
    return {};
}
} // namespace

bool QN01Processor::getABSlot() const
{
    return static_cast<int>(parameters.state.getProperty(abSlotId, slotA)) == slotB;
}

juce::ValueTree QN01Processor::captureABSound() const
{
    juce::ValueTree sound(abSoundType);

    for (auto* parameter : korvale::parameters::ranged(*this))
        if (! qn01::schema::isBypass(parameter->getParameterID()))
            sound.setProperty(parameter->getParameterID(), korvale::parameters::plainValue(*parameter), nullptr);

    return sound;
}

void QN01Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    auto& state = parameters.state;
    const auto previous = findSlot(state, slot);
    if (previous.isValid())
        state.removeChild(previous, &undoManager);

    auto stored = sound.createCopy();
    stored.setProperty(slotId, slot, nullptr);
    state.appendChild(stored, &undoManager);
}

void QN01Processor::applySound(const juce::ValueTree& sound)
{
    for (auto* parameter : korvale::parameters::ranged(*this))
    {
        double value = 0.0;
        if (! qn01::schema::isBypass(parameter->getParameterID())
            && korvale::parseStoredNumber(sound[juce::Identifier(parameter->getParameterID())], value))
            korvale::parameters::setAsGesture(*parameter, korvale::parameters::clampToRange(*parameter, value));
    }
}

void QN01Processor::switchAB()
{
    undoManager.beginNewTransaction("A/B");

    const int live = getABSlot() ? slotB : slotA;
    storeABSound(live, captureABSound());

    const int other = 1 - live;
    const auto recalled = findSlot(parameters.state, other);
    if (recalled.isValid())
        applySound(recalled.createCopy());
    else
        storeABSound(other, captureABSound());

    parameters.state.setProperty(abSlotId, other, &undoManager);
    undoManager.beginNewTransaction();
}

void QN01Processor::copyAB()
{
    undoManager.beginNewTransaction("Copy A/B");
    storeABSound(getABSlot() ? slotA : slotB, captureABSound());
    undoManager.beginNewTransaction();
}

void QN01Processor::undo()
{
    undoManager.undo();
    undoManager.beginNewTransaction();
}

void QN01Processor::redo()
{
    undoManager.redo();
    undoManager.beginNewTransaction();
}
