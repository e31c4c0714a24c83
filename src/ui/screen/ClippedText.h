#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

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

// One text as it was laid out on the screen: its box, its font, and how it may fit there
// (squeezed sideways down to minimumHorizontalScale of its width, on up to maximumLines lines).
struct LaidOutText
{
    juce::String text;
    juce::Rectangle<float> area;
    juce::Font font;
    float minimumHorizontalScale = 1.0f;
    int maximumLines = 1;
};

// While set, told of every text the screen's text functions lay out (drawTextInClip and
// those of ScreenText.h), drawn or not: tests check that each fixed text fits its box.
// Message thread only; empty by default.
void setLaidOutTextObserver(std::function<void(const LaidOutText&)> observer);
bool hasLaidOutTextObserver();
void reportLaidOutText(const LaidOutText& laidOut);
} // namespace qn01
