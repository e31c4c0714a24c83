#include "transient-shaper/QN02Processor.h"

#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"
#include "transient-shaper/QN02Sound.h"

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
    return korvale::ab::liveSlot(parameters.state);
}

void QN02Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    juce::ValueTree stored(korvale::ab::soundType());
    stored.copyPropertiesFrom(sound, nullptr);
    korvale::ab::replaceSlot(parameters.state, slot, stored, &undoManager);
}

void QN02Processor::switchAB()
{
    undoManager.beginNewTransaction("A/B");

    const int live = getABSlot();
    storeABSound(live, captureSound());

    const int other = 1 - live;
    const auto recalled = korvale::ab::findSlot(parameters.state, other);
    if (recalled.isValid())
        applySound(recalled.createCopy());
    else
        storeABSound(other, captureSound());

    korvale::ab::setLiveSlot(parameters.state, other, &undoManager);
    undoManager.beginNewTransaction();
}

void QN02Processor::copyAB()
{
    undoManager.beginNewTransaction("Copy A/B");
    storeABSound(1 - getABSlot(), captureSound());
    undoManager.beginNewTransaction();
}
