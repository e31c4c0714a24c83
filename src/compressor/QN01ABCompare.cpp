/*
 * Implements the processor's A/B compare and its undo steps. A sound is captured from, and applied
 * to, every ranged parameter except the bypass. Stored slots live in the parameter state tree.
 * Switching and copying hand korvale::ab a capture/apply pair, so it can read the live sound and
 * load the other slot's sound.
 */
#include "compressor/QN01Processor.h"

#include "compressor/QN01Schema.h"
#include "shared/ABSlots.h"
#include "shared/ParameterAccess.h"

namespace
{
// An A/B sound holds every parameter but the bypass.
std::vector<juce::RangedAudioParameter*> soundParameters(const juce::AudioProcessor& processor)
{
    return korvale::parameters::rangedWhere(processor,
                                            [](const juce::String& id) { return ! qn01::schema::isBypass(id); });
}

korvale::ab::SoundAccess soundAccess(QN01Processor& processor)
{
    return { [&processor] { return processor.captureABSound(); },
             [&processor](const juce::ValueTree& sound) { processor.applySound(sound); } };
}
} // namespace

bool QN01Processor::getABSlot() const
{
    // True when slot B is the live one.
    return korvale::ab::liveSlot(parameters.state) == korvale::ab::slotB;
}

juce::ValueTree QN01Processor::captureABSound() const
{
    return korvale::parameters::captureValues(korvale::ab::soundType(), soundParameters(*this));
}

void QN01Processor::storeABSound(int slot, const juce::ValueTree& sound)
{
    // Stored through the undo manager so the store can be undone.
    korvale::ab::storeSound(parameters.state, slot, sound, &undoManager);
}

void QN01Processor::applySound(const juce::ValueTree& sound)
{
    korvale::parameters::applyValues(soundParameters(*this), sound);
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
    // A new transaction after undo or redo keeps the next edit from being grouped into the step
    // just replayed.
    undoManager.undo();
    undoManager.beginNewTransaction();
}

void QN01Processor::redo()
{
    undoManager.redo();
    // Same reason as in undo(): the next edit starts its own transaction.
    undoManager.beginNewTransaction();
}
