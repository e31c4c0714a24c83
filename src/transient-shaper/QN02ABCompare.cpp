/*
 * Implements A/B comparison by delegating to the shared korvale::ab helpers, which keep slot data
 * in the parameter state tree. The live sound is a ValueTree of the sound parameters' values:
 * captureSound builds it and applySound writes it back. soundAccess bundles the two as callbacks
 * so that switching and copying can read and replace the live sound under the undo manager.
 */
#include "transient-shaper/QN02Processor.h"

#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"
#include "transient-shaper/QN02Sound.h"

namespace
{
korvale::ab::SoundAccess soundAccess(QN02Processor& processor)
{
    // The callbacks capture the processor by reference, so the access object is only valid while
    // the processor lives.
    return { [&processor] { return processor.captureSound(); },
             [&processor](const juce::ValueTree& sound) { processor.applySound(sound); } };
}
} // namespace

juce::ValueTree QN02Processor::captureSound() const
{
    return korvale::parameters::captureValues(qn02::sound::soundType, qn02::sound::parameters(*this));
}

void QN02Processor::applySound(const juce::ValueTree& sound)
{
    korvale::parameters::applyValues(qn02::sound::parameters(*this), sound);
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
