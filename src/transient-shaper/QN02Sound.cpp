#include "transient-shaper/QN02Sound.h"

#include "shared/ParameterAccess.h"

namespace qn02::sound
{
const juce::Identifier soundType { "QN02Sound" };

bool isSoundParameter(const juce::String& id)
{
    return id != "bypass" && id != "delta" && id != "safetyClip";
}

std::vector<juce::RangedAudioParameter*> parameters(const juce::AudioProcessor& processor)
{
    auto all = korvale::parameters::ranged(processor);
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const auto* parameter) { return ! isSoundParameter(parameter->getParameterID()); }),
              all.end());
    return all;
}
} // namespace qn02::sound
