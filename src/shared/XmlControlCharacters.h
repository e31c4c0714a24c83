#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace korvale
{
// JUCE's writer puts control characters (other than tab, line feed and carriage return in
// text) into a document as "&#1;" and the like, which XML forbids, so a preset or state whose
// name holds one would no longer read. Before parsing, each such reference becomes one of the
// noncharacters U+FDD0..U+FDEF (one per control character), and every text read is turned
// back. A document that already holds one of these noncharacters, written or referenced, is
// left as it is.

// True when any reference was replaced in the UTF-8 text.
bool replaceControlCharacterReferences(std::string& utf8);

// The UTF-8 text with the stand-ins turned back into the control characters they replaced.
juce::String restoreControlCharacters(const char* utf8, size_t size);
} // namespace korvale
