#include "compressor/QN01Processor.h"

// Hosts of the AudioUnit format browse programs, so there they are the factory presets; every
// other format has the one program "Default" and presets of its own.
int QN01Processor::getNumPrograms()
{
    if (wrapperType == wrapperType_AudioUnit)
        return juce::jmax(1, getFactoryPresets().size());
    return 1;
}

int QN01Processor::getCurrentProgram()
{
    if (wrapperType != wrapperType_AudioUnit || ! isFactoryPreset())
        return 0;

    const auto& factory = getFactoryPresets();
    for (int i = 0; i < factory.size(); ++i)
        if (factory.getReference(i).category == getPresetCategory() && factory.getReference(i).name == getPresetName())
            return i;
    return 0;
}

void QN01Processor::setCurrentProgram(int index)
{
    if (wrapperType != wrapperType_AudioUnit || ! juce::isPositiveAndBelow(index, getFactoryPresets().size()))
        return;

    juce::String ignored;
    loadPreset(getFactoryPresets().getReference(index), ignored, nullptr);
}

const juce::String QN01Processor::getProgramName(int index)
{
    if (wrapperType != wrapperType_AudioUnit || ! juce::isPositiveAndBelow(index, getFactoryPresets().size()))
        return "Default";

    const auto& entry = getFactoryPresets().getReference(index);
    return entry.category + ": " + entry.name;
}

void QN01Processor::changeProgramName(int, const juce::String&) {}
