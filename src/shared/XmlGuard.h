#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvale
{
// JUCE's XML reader descends one call per nested element, so a crafted project or preset
// with a few hundred thousand nested elements would overflow the host's stack. Documents of
// ours nest three levels deep; anything past this is refused before it is parsed.
constexpr int deepestXmlNesting = 64;

// True when no element in text lies more than maxDepth elements deep. Markup inside quoted
// attribute values, comments, CDATA sections and processing instructions is not counted.
bool xmlNestingWithin(const juce::String& text, int maxDepth = deepestXmlNesting);

// juce::parseXML of the text, or of the file's text, when its nesting is within the limit.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::File& file);

// What juce::AudioProcessor::getXmlFromBinary reads, with the same limit on the document.
std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes);
} // namespace korvale
