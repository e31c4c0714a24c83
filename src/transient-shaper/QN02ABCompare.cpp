#include "transient-shaper/QN02Processor.h"

#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"
#include "shared/StoredNumber.h"
#include "transient-shaper/QN02Sound.h"

namespace
{
korvale::ab::SoundAccess soundAccess(QN02Processor& processor)
{
    return { [&processor] { return processor.captureSound(); },
             [&processor](const juce::ValueTree& sound) { processor.applySound(sound); } };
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
    return korvale::ab::liveSlot(parameters.state);
}

void QN02Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    korvale::ab::storeSound(parameters.state, slot, sound, &undoManager);
}

void QN02Processor::switchAB()
{
    korvale::ab::switchSlots(parameters.state, undoManager, soundAccess(*this));
}

void QN02Processor::copyAB()
{
    korvale::ab::copyToOtherSlot(parameters.state, undoManager, soundAccess(*this));
}
