#include "transient-shaper/QN02Processor.h"

#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"
#include "transient-shaper/QN02Sound.h"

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

juce::ValueTree QN02Processor::captureSound() const
{
    juce::ValueTree sound(qn02::sound::soundType);
    for (auto* parameter : qn02::sound::parameters(*this))
        sound.setProperty(parameter->getParameterID(), korvale::parameters::plainValue(*parameter), nullptr);
    return sound;
}

void QN02Processor::applySound(const juce::ValueTree& sound)
{
    for (auto* parameter : qn02::sound::parameters(*this))
    {
        double value = 0.0;
        if (korvale::parseStoredNumber(sound[juce::Identifier(parameter->getParameterID())], value))
            korvale::parameters::setAsGesture(*parameter, korvale::parameters::clampToRange(*parameter, value));
    }
}

int QN02Processor::getABSlot() const
{
    return static_cast<int>(parameters.state.getProperty(abSlotId, slotA)) == slotB ? slotB : slotA;
}

void QN02Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    auto& state = parameters.state;
    const auto previous = findSlot(state, slot);
    if (previous.isValid())
        state.removeChild(previous, &undoManager);

    juce::ValueTree stored(abSoundType);
    stored.copyPropertiesFrom(sound, nullptr);
    stored.setProperty(slotId, slot, nullptr);
    state.appendChild(stored, &undoManager);
}

void QN02Processor::switchAB()
{
    undoManager.beginNewTransaction("A/B");

    const int live = getABSlot();
    storeABSound(live, captureSound());

    const int other = 1 - live;
    const auto recalled = findSlot(parameters.state, other);
    if (recalled.isValid())
        applySound(recalled.createCopy());
    else
        storeABSound(other, captureSound());

    parameters.state.setProperty(abSlotId, other, &undoManager);
    undoManager.beginNewTransaction();
}

void QN02Processor::copyAB()
{
    undoManager.beginNewTransaction("Copy A/B");
    storeABSound(1 - getABSlot(), captureSound());
    undoManager.beginNewTransaction();
}
