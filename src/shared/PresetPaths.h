#pragma once

#include <juce_core/juce_core.h>

namespace korvale
{
// Checks on every path a preset save builds. Preset names, categories and files can come
// from a restored project (free text the user never typed), so a save target is checked
// where it is built, not only in the name field.

// A file name a preset may take: not empty, one path component, not "." or "..", no
// character Windows refuses in file names, no control character, not a Windows device name
// ("CON", "com1.txt" ...).
bool isSafePresetName(const juce::String& name);

// A folder below the preset folder: empty (the top level) or "/"-separated components that
// each pass isSafePresetName and do not end in a dot or a space. Absolute paths, drive
// letters, backslashes, empty components, "." and ".." are refused.
bool isSafePresetFolder(const juce::String& folder);

// The file that saving name into folder writes: presetFolder/folder/name + extension.
// An empty File when the name or folder is refused or the result would not lie inside
// presetFolder.
juce::File presetSaveTarget(const juce::File& presetFolder, const juce::String& folder, const juce::String& name,
                            const juce::String& extension);

// Whether "save over" may replace file: an existing regular file with the extension that
// lies inside presetFolder or is one of knownFiles (files this instance loaded or saved).
bool isSaveOverTarget(const juce::File& file, const juce::File& presetFolder, const juce::String& extension,
                      const juce::Array<juce::File>& knownFiles);

// The file at path when "save over" may replace it (isSaveOverTarget), else an empty File.
// The path may come from a restored project, so anything but an absolute path is refused.
juce::File saveOverTargetAt(const juce::String& path, const juce::File& presetFolder, const juce::String& extension,
                            const juce::Array<juce::File>& knownFiles);
} // namespace korvale
