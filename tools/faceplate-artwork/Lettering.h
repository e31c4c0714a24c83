#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace artwork
{
// One outline per glyph of text set in typeface (spaces give none), with extra letter
// spacing as a fraction of the height.
std::vector<juce::Path> glyphOutlines(const juce::Typeface::Ptr& typeface, const juce::String& text, float tracking);

juce::Rectangle<float> boundsOf(const std::vector<juce::Path>& glyphs);

// Moves and scales glyphs so that their outline box is height tall with its top-left at
// (x, y); shear slants them to the right about their base (positive = italic).
void place(std::vector<juce::Path>& glyphs, float x, float y, float height, float shear = 0.0f);

// SVG path data of a path, coordinates rounded to 1/1000.
juce::String svgPathData(const juce::Path& path);
} // namespace artwork
