#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// How the kit reaches a module's embedded resources: the signature of the generated
// BinaryData::getNamedResource (identifier in, bytes and size out; null when absent).
using ResourceLookup = const char* (*)(const char* resourceName, int& dataSizeInBytes);

// The kit is compiled once and linked into both modules, so it cannot name either module's
// resource table. Each module registers its own lookup at start-up, before its first
// editor is built:  qn01::setResourceLookup(BinaryData::getNamedResource);
void setResourceLookup(ResourceLookup lookup);

// Resource identifiers of the two typefaces the kit draws with.
extern const char* const monoTypefaceResource;   // Geist Mono Regular
extern const char* const mediumTypefaceResource; // Geist Medium

// A typeface made from an embedded font file. When no lookup is registered or the
// resource is missing, a system typeface stands in (monospaced for the mono face), so
// text is still drawn, in the wrong face.
juce::Typeface::Ptr makeEmbeddedTypeface(const char* resourceName);

// The medium font of the thumb-switch and selector labels, slightly spaced out.
juce::Font mediumFont(float height);
} // namespace qn01
