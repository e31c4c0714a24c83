#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvale
{
// The sibling a write goes to first: the target's name, "-", a fresh Uuid and ".tmp".
juce::File temporarySiblingFor(const juce::File& target);

// Writes a file so that readers only ever see the old or the complete new content: write
// produces the content into a sibling temporary, which is flushed to the disk and then
// replaces the target in one rename (so not even a power cut can leave the target empty).
// When the temporary cannot be created, write returns false, the stream reports an error or
// the rename fails, the temporary is removed, the target is left as it was and the result is
// false.
bool writeViaTemporaryFile(const juce::File& target, const std::function<bool(juce::OutputStream&)>& write);

bool writeViaTemporaryFile(const juce::File& target, const void* data, size_t numBytes);

// A writer that is killed halfway leaves its temporary behind. Once a temporary is older than
// this, no writer, in this process or another, can still be writing it.
extern const juce::RelativeTime staleTemporaryAge;

// Whether fileName is our own temporary of a file named like targetPattern (for example
// "*.body"): the target's name, "-", a Uuid's 32 lower-case hex digits, ".tmp". Nothing a user
// names by hand looks like that.
bool isTemporaryOf(const juce::String& fileName, const juce::String& targetPattern);

// Whether our own temporary file, last modified at modified, is old enough to delete.
bool isStaleTemporary(juce::Time modified);

// Deletes the temporaries of files named like targetPattern that writers left in folder (not
// its sub-folders), once they are stale.
void removeStaleTemporaries(const juce::File& folder, const juce::String& targetPattern);
} // namespace korvale
