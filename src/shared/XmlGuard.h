#pragma once

#include "shared/DocumentBytes.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace korvale
{
// Project states and preset files may come from anyone, so they are read with expat, a parser
// built for hostile input, and never with JUCE's XmlDocument. What JUCE writes is well-formed
// XML, so everything we save reads back the same. Beyond well-formedness a document is refused
// when it
// - has more than largestDocumentBytes (refused before it is copied or read),
// - nests elements deeper than this (ours nest three levels; the tree is freed recursively),
// - gives one element more attributes than this (each attribute set is a linear search, so
//   hundreds of thousands of them would hold the message thread for seconds),
// - holds more elements, or more attributes, than these in all (a state of ours has a few
//   dozen elements and about 150 attributes; hundreds of thousands of elements, or a thousand
//   elements of a thousand attributes each, would hold the message thread for seconds while
//   the tree is built and searched),
// - has a document type (and with it any entity of its own) or a processing instruction; the
//   XML declaration is no processing instruction and is read as usual.
constexpr int deepestXmlNesting = 64;
constexpr int mostXmlAttributes = 1024;
constexpr int mostXmlElements = 10000;
constexpr int mostXmlAttributesInAll = 4096;

// The element tree of a document given as UTF-8 bytes, or null when it is refused. The text
// after the first element is not read (as JUCE's reader does), the document's own encoding
// declaration is overruled (the bytes are UTF-8), and a zero byte ends the text.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const char* utf8, size_t size);
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// What juce::AudioProcessor::getXmlFromBinary reads from a host's state blob ("VC2!", the
// text's length, the text), read as above; refused whole when the blob itself is larger than
// largestDocumentBytes, whatever length it declares.
std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes);
} // namespace korvale
