#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvale
{
// The sibling a write goes to first: the target's name, "-", a fresh Uuid and ".tmp".
juce::File temporarySiblingFor(const juce::File& target);

// Writes a file so that readers only ever see the old or the complete new content: write
// produces the content into a sibling temporary, which then replaces the target in one
// rename. When the temporary cannot be created, write returns false, the stream reports an
// error or the rename fails, the temporary is removed, the target is left as it was and the
// result is false.
bool writeViaTemporaryFile(const juce::File& target, const std::function<bool(juce::OutputStream&)>& write);

bool writeViaTemporaryFile(const juce::File& target, const void* data, size_t numBytes);
} // namespace korvale
