/*
 * Gives state, preset and A/B code a uniform view of a processor's parameters. ranged() filters
 * getParameters() down to the ranged ones in host order, and rangedWhere and ids are built on it.
 * Values cross in plain units through each parameter's NormalisableRange. captureValues writes
 * them into a ValueTree keyed by parameter id, and applyValues reads them back through
 * parseStoredNumber, clampToRange and setAsGesture.
 */
#include "shared/ParameterAccess.h"

#include "shared/StoredNumber.h"

#include <algorithm>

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

std::vector<juce::RangedAudioParameter*> rangedWhere(const juce::AudioProcessor& processor,
                                                     bool (*keep)(const juce::String& id))
{
    auto result = ranged(processor);
    // Erase-remove keeps the surviving parameters in their original relative order, so the result
    // stays in host order.
    result.erase(std::remove_if(result.begin(), result.end(),
                                [keep](const auto* parameter) { return ! keep(parameter->getParameterID()); }),
                 result.end());
    return result;
}

juce::StringArray ids(const juce::AudioProcessor& processor)
{
    juce::StringArray result;
    for (const auto* parameter : ranged(processor))
        result.add(parameter->getParameterID());
    return result;
}

double plainValue(const juce::RangedAudioParameter& parameter)
{
    // getValue gives the normalised 0..1 value, and convertFrom0to1 maps it back through the
    // range; for example, 0.5 on a linear 0..10 range gives 5.
    return parameter.convertFrom0to1(parameter.getValue());
}

double clampToRange(const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    // Only start and end are applied, so -3 on a 0..10 range becomes 0 and 7.3 passes unchanged.
    return juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value);
}

void setAsGesture(juce::RangedAudioParameter& parameter, double value)
{
    // Callers limit the value first (clampToRange), so a broken one never reaches the host.
    jassert(value == clampToRange(parameter, value));
    parameter.beginChangeGesture();
    // convertTo0to1 takes a float, so the double is narrowed before normalising.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(static_cast<float>(value)));
    parameter.endChangeGesture();
}

juce::ValueTree captureValues(const juce::Identifier& type, const std::vector<juce::RangedAudioParameter*>& parameters)
{
    juce::ValueTree values(type);
    for (auto* parameter : parameters)
        values.setProperty(parameter->getParameterID(), plainValue(*parameter), nullptr);
    return values;
}

void applyValues(const std::vector<juce::RangedAudioParameter*>& parameters, const juce::ValueTree& values)
{
    for (auto* parameter : parameters)
    {
        double value = 0.0;
        // A parameter is touched only when parseStoredNumber reports success for its entry, so ids
        // the tree lacks keep their current value.
        if (parseStoredNumber(values[juce::Identifier(parameter->getParameterID())], value))
            setAsGesture(*parameter, clampToRange(*parameter, value));
    }
}
} // namespace korvale::parameters
