#pragma once

#include "shared/PresetEntry.h"

namespace korvale
{
// The entry a preset step loads: the one after (direction > 0) or before (direction <= 0) the
// first entry with this factory flag, category and name, wrapping around; without such an
// entry the first (forward) or last (backward) one. -1 for an empty list.
int presetStepTarget(const PresetArray& list, bool factory, const juce::String& category, const juce::String& name,
                     int direction);

// Whether a parameter now at current has moved away from the preset's stored value: by more
// than a ten-thousandth of the value, and of 1 for values below 1 in magnitude.
bool movedFromPresetValue(double current, double stored);
} // namespace korvale
