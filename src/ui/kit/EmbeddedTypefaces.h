#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// File names of the two typefaces the kit draws with, embedded in each module.
extern const char* const monoTypefaceFile;   // Geist Mono Regular
extern const char* const mediumTypefaceFile; // Geist Medium

// A typeface made from a font file embedded in the module this kit is linked into (found
// through korvale::findModuleResource). When the module carries no such file a system
// typeface stands in (monospaced for the mono face), so text is still drawn.
juce::Typeface::Ptr makeEmbeddedTypeface(const char* fileName);

// The medium font of the thumb-switch and selector labels, slightly spaced out. Its
// typeface is made on first use and kept until the module is unloaded.
juce::Font mediumFont(float height);

// The mono typeface every look-and-feel of the module draws its texts with, made on first use
// and kept until the module is unloaded: later editors neither read the font again nor start
// with cold glyphs.
juce::Typeface::Ptr monoTypeface();
} // namespace qn01
