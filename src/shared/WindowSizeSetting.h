#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace korvale
{
// The window scale last chosen for a product, from its settings file: one of the allowed
// scales, 1 when the file, the key or a usable value is missing.
float readWindowSizeSetting(const juce::String& productName);

// known when it is set (above 0), else the product's window size read once and kept in known.
float knownOrStoredWindowSize(std::atomic<float>& known, const juce::String& productName);

// Stores scale, snapped to an allowed one, as the product's window size. Failures to write
// are not reported: the running instance keeps its scale anyway.
void writeWindowSizeSetting(const juce::String& productName, float scale);
} // namespace korvale
