#pragma once

#include "shared/PresetEntry.h"

namespace korvale
{
// "User" for a file directly in the preset folder, otherwise the path of its folder relative
// to the preset folder with "/" separators ("Drums/Live").
juce::String presetCategoryForFile(const juce::File& presetFolder, const juce::File& file);

// One user entry per file matching wildcard anywhere below the preset folder, in user order,
// from one pass over the folders. Links are followed, but never into a folder already
// searched (by its resolved path), so a link cycle cannot keep the scan (and the host's
// message thread) busy. Files are not read. On the way, our own temporaries of such files
// that are stale (a save killed halfway) are deleted.
PresetArray findUserPresets(const juce::File& presetFolder, const juce::String& wildcard);
} // namespace korvale
