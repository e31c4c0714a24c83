#include "transient-shaper/QN02Processor.h"

// Hosts that browse programs rather than presets (the AudioUnit wrapper) get the factory
// presets as programs; everywhere else there is one program and it changes nothing.

namespace
{
bool programsAreFactoryPresets(const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_AudioUnit;
}
} // namespace

int QN02Processor::getNumPrograms()
{
    return programsAreFactoryPresets(*this) ? juce::jmax(1, getFactoryPresets().size()) : 1;
}

int QN02Processor::getCurrentProgram()
{
    if (! programsAreFactoryPresets(*this) || ! isFactoryPreset())
        return 0;

    const auto& presets = getFactoryPresets();
    for (int i = 0; i < presets.size(); ++i)
        if (presets[i].category == getPresetCategory() && presets[i].name == getPresetName())
            return i;
    return 0;
}

void QN02Processor::setCurrentProgram(int index)
{
    const auto& presets = getFactoryPresets();
    if (! programsAreFactoryPresets(*this) || ! juce::isPositiveAndBelow(index, presets.size()))
        return;

    juce::String error;
    loadPreset(presets.getReference(index), error, nullptr);
}

const juce::String QN02Processor::getProgramName(int index)
{
    const auto& presets = getFactoryPresets();
    if (! programsAreFactoryPresets(*this) || ! juce::isPositiveAndBelow(index, presets.size()))
        return "Default";

    return presets[index].category + ": " + presets[index].name;
}

void QN02Processor::changeProgramName(int, const juce::String&) {}
