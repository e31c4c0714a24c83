#include "shared/ParameterAccess.h"

namespace korvale::parameters
{
std::vector<juce::RangedAudioParameter*> ranged(const juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* rangedParameter = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            result.push_back(rangedParameter);
    return result;
}

double plainValue(const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1(parameter.getValue());
}

double clampToRange(const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value);
}

void setAsGesture(juce::RangedAudioParameter& parameter, double value)
{
    // Callers limit the value first (clampToRange), so a broken one never reaches the host.
    jassert(value == clampToRange(parameter, value));
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(parameter.convertTo0to1(static_cast<float>(value)));
    parameter.endChangeGesture();
}
} // namespace korvale::parameters
