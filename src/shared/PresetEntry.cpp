/*
 * Returns copies of preset rows, falling back to an empty entry.
 */
#include "shared/PresetEntry.h"

PresetEntry PresetArray::getEntry(int index) const
{
    return juce::isPositiveAndBelow(index, size()) ? getReference(index) : PresetEntry {};
}
