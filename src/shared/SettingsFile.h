#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace korvale
{
// Opens a product's per-user settings file, "<product>.settings" in "Korvale Audio/<product>"
// under the user application-data folder (on Linux ~/.config, where JUCE's default would
// use a folder in the home directory itself). The caller deletes it right after use, which
// saves pending changes.
std::unique_ptr<juce::PropertiesFile> openSettingsFile(const juce::String& productName);

// The editor window scales a user can choose, smallest first.
inline constexpr float windowScales[] = { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };
// How close a scale must be to an allowed one to count as it.
inline constexpr double windowScaleTolerance = 0.001;

// The allowed window scale within the tolerance of scale; anything else is 1.
float snapWindowScale(double scale);

// Key of the window scale in the settings file.
extern const char* const windowSizeKey;
} // namespace korvale
