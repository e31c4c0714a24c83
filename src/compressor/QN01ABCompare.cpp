#include "compressor/QN01Processor.h"

#include "compressor/QN01Schema.h"
#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"

bool QN01Processor::getABSlot() const
{
    return korvale::ab::liveSlot(parameters.state) == korvale::ab::slotB;
}

juce::ValueTree QN01Processor::captureABSound() const
{
    juce::ValueTree sound(korvale::ab::soundType());

    for (auto* parameter : korvale::parameters::ranged(*this))
        if (! qn01::schema::isBypass(parameter->getParameterID()))
            sound.setProperty(parameter->getParameterID(), korvale::parameters::plainValue(*parameter), nullptr);

    return sound;
}

void QN01Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    korvale::ab::replaceSlot(parameters.state, slot, sound.createCopy(), &undoManager);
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

    const int live = getABSlot() ? korvale::ab::slotB : korvale::ab::slotA;
    storeABSound(live, captureABSound());

    const int other = 1 - live;
    const auto recalled = korvale::ab::findSlot(parameters.state, other);
    if (recalled.isValid())
        applySound(recalled.createCopy());
    else
        storeABSound(other, captureABSound());

    korvale::ab::setLiveSlot(parameters.state, other, &undoManager);
    undoManager.beginNewTransaction();
}

void QN01Processor::copyAB()
{
    undoManager.beginNewTransaction("Copy A/B");
    storeABSound(getABSlot() ? korvale::ab::slotA : korvale::ab::slotB, captureABSound());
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
