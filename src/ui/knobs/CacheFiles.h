#pragma once

#include "shared/TemporaryFileWrite.h"

#include <juce_core/juce_core.h>

#include <functional>

// File plumbing shared by the knob caches: where they live, how a file is written so that
// no reader ever sees half of it, and how their validity keys are made.
namespace qn01::knob
{
// "Korvale Audio/Knob Cache" in the user's local (non-roaming) cache folder.
juce::File knobCacheFolder();

// Cache files are written through temporaries named as every other file of ours, and their
// stale temporaries swept the same way.
using korvale::removeStaleTemporaries;

// Writes a zlib stream (compression level as given) whose content comes from writeContent
// into a fresh temporary sibling, and only when every byte reached the file replaces target
// with it in one rename. On any failure the temporary is deleted and target is untouched.
bool writeCompressedFileAtomically(const juce::File& target, int compressionLevel,
                                   const std::function<bool(juce::OutputStream&)>& writeContent);

// Cache key of some reference bytes: the 64-bit hash of their lower-case hex text, as
// lower-case hex without leading zeros.
juce::String cacheKeyOf(const void* data, size_t numBytes);
} // namespace qn01::knob
