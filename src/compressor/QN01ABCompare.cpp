#include "compressor/QN01Processor.h"

#include "compressor/QN01Schema.h"
#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"

namespace
{
korvale::ab::SoundAccess soundAccess(QN01Processor& processor)
{
    return { [&processor] { return processor.captureABSound(); },
             [&processor](const juce::ValueTree& sound) { processor.applySound(sound); } };
}
} // namespace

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
    korvale::ab::storeSound(parameters.state, slot, sound, &undoManager);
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
    korvale::ab::switchSlots(parameters.state, undoManager, soundAccess(*this));
}

void QN01Processor::copyAB()
{
    korvale::ab::copyToOtherSlot(parameters.state, undoManager, soundAccess(*this));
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
