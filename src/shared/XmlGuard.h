#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvale
{
// Two kinds of text make JUCE 7's XML reader fail the host rather than the document, so
// crafted projects and presets are screened for them before parsing:
// - it descends one call per nested element, so a few hundred thousand nested elements
//   overflow the stack (documents of ours nest three levels deep);
// - a processing instruction ("<?...?>") followed by text inside an element sends it round
//   the same loop for ever.
constexpr int deepestXmlNesting = 64;

// True when no element lies more than maxDepth elements deep and no processing instruction
// stands inside an element. Markup inside quoted attribute values, comments and CDATA
// sections is not counted.
bool xmlIsSafeToParse(const juce::String& text, int maxDepth = deepestXmlNesting);

// juce::parseXML of the text, or of the file's text, when it is safe to parse.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::File& file);

// What juce::AudioProcessor::getXmlFromBinary reads, with the same limit on the document.
std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes);
} // namespace korvale
