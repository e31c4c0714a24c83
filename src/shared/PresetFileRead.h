#pragma once

#include "shared/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace korvale
{
// Largest preset file read; real ones are a few hundred bytes.
constexpr juce::int64 largestPresetFileBytes = 1 << 20;

// The text of a preset file: only a regular file (a link to one counts) of at most
// largestPresetFileBytes, so a link to a device or a pipe in the preset folder cannot keep
// the message thread reading. False, text untouched, for anything else.
bool readPresetFileText(const juce::File& file, juce::String& text);

// The parsed XML of a preset entry: a factory preset's embedded text, or a user file read as
// above. Null when the file cannot be read or the reader refuses the text (see XmlGuard.h).
std::unique_ptr<juce::XmlElement> parsePresetXml(const PresetEntry& entry);
} // namespace korvale
