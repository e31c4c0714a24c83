/*
 * Exposes the factory presets to the host as its program list, handing the counting, the current
 * index, lookup and naming to the shared korvale::programs helpers.
 */
#include "compressor/QN01Processor.h"

#include "shared/FactoryPrograms.h"

int QN01Processor::getNumPrograms()
{
    return korvale::programs::count(*this, getFactoryPresets());
}

int QN01Processor::getCurrentProgram()
{
    return korvale::programs::current(*this, getFactoryPresets(), isFactoryPreset(), getPresetCategory(),
                                      getPresetName());
}

void QN01Processor::setCurrentProgram(int index)
{
    // An index that finds no entry leaves the sound as it is, and a load error lands in a local
    // string and is dropped.
    if (const auto* entry = korvale::programs::find(*this, getFactoryPresets(), index))
    {
        juce::String error;
        loadPreset(*entry, error, nullptr);
    }
}

const juce::String QN01Processor::getProgramName(int index)
{
    return korvale::programs::name(*this, getFactoryPresets(), index);
}

// Renaming does nothing; names come only from the factory presets.
void QN01Processor::changeProgramName(int, const juce::String&) {}
