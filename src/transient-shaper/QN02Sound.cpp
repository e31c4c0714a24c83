/*
 * Defines the sound type identifier and narrows a processor's ranged parameters to those that
 * isSoundParameter accepts.
 */
#include "transient-shaper/QN02Sound.h"

#include "shared/ParameterAccess.h"

namespace qn02::sound
{
const juce::Identifier soundType { "QN02Sound" };

bool isSoundParameter(const juce::String& id)
{
    // Any other ID, including an unknown one, counts as part of the sound.
    return id != "bypass" && id != "delta" && id != "safetyClip";
}

std::vector<juce::RangedAudioParameter*> parameters(const juce::AudioProcessor& processor)
{
    return korvale::parameters::rangedWhere(processor, isSoundParameter);
}
} // namespace qn02::sound
