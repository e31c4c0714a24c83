/*
 * Answers the host's program calls for QN02Processor by passing the factory preset list to the
 * shared korvale::programs helpers; choosing a program loads that preset, and renaming does
 * nothing.
 */
#include "transient-shaper/QN02Processor.h"

#include "shared/FactoryPrograms.h"

int QN02Processor::getNumPrograms()
{
    return korvale::programs::count(*this, getFactoryPresets());
}

int QN02Processor::getCurrentProgram()
{
    return korvale::programs::current(*this, getFactoryPresets(), isFactoryPreset(), getPresetCategory(),
                                      getPresetName());
}

void QN02Processor::setCurrentProgram(int index)
{
    // An index that finds no entry leaves the current sound as it is, and loadPreset's error text
    // is thrown away.
    if (const auto* entry = korvale::programs::find(*this, getFactoryPresets(), index))
    {
        juce::String error;
        loadPreset(*entry, error, nullptr);
    }
}

const juce::String QN02Processor::getProgramName(int index)
{
    return korvale::programs::name(*this, getFactoryPresets(), index);
}

void QN02Processor::changeProgramName(int, const juce::String&) {}
