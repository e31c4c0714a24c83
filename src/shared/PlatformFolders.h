#pragma once

#include <juce_core/juce_core.h>

namespace korvale
{
// The per-user folder for settings and presets ("~/.config" on Linux, the roaming
// application-data folder on Windows).
juce::File userApplicationDataFolder();

// The per-user folder for caches that can be rebuilt: $XDG_CACHE_HOME or "~/.cache" on
// Linux (the local application-data folder on Windows).
juce::File localApplicationDataFolder();

// "Korvale Audio/<product>" under the user application-data folder.
juce::File companyUserFolder(const juce::String& productFolderName);
} // namespace korvale
