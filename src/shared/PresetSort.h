#pragma once

#include "shared/PresetEntry.h"

namespace korvale
{
// The category of user presets directly in the preset folder.
inline constexpr const char* topLevelCategory = "User";

// Factory order: by the category's place in categoryOrder (categories not in it come after,
// among themselves in plain text order), then by name, naturally and ignoring case.
void sortFactoryPresets(PresetArray& presets, const juce::StringArray& categoryOrder);

// User order: the top-level category "User" first, then by category and by name, both
// naturally ("Take 2" before "Take 10") and ignoring case.
void sortUserPresets(PresetArray& presets);
} // namespace korvale
