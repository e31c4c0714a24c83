#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// Draws text as g.drawText(text, area, justification, useEllipsesIfTooBig) does, with g's
// font and colour, but only the glyphs the clip reaches. JUCE cuts every glyph of a text
// against the clip, reached or not, at a cost of a copied edge table each; a repaint that
// touches a corner of a text (a passing needle) then pays for all of it. The glyphs drawn are
// laid out and placed exactly as drawText places them, so the pixels are the same. The
// layouts are kept between calls (message thread only), as drawText keeps its own.
void drawTextInClip(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, bool useEllipsesIfTooBig);
} // namespace qn01
