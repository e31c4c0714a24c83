#pragma once

// Texts on the screen pages of both editors, in faceplate coordinates, in the look-and-feel's
// mono font. An editor's paintScreen calls them for every page text:
//     qn01::drawPageTitle(g, lookAndFeel, "METER");
//     qn01::drawScreenText(g, lookAndFeel, "KEY -12.0 dBFS", { 421, 63, 312, 12 }, 9.5f,
//                          RackPalette::screenInkDim, juce::Justification::centredLeft);
// A text whose box (grown by 2 px) the clip misses is skipped, so partial repaints of the
// screen draw only the texts they touch.
#include <juce_graphics/juce_graphics.h>

class RackLookAndFeel;

namespace qn01
{
// The area a text's clip test uses: the smallest integer rectangle holding box, grown by 2.
juce::Rectangle<int> screenTextClipArea(juce::Rectangle<float> box);

// Draws text in box with ellipsis, in the mono font at size x 1.15 (the page texts are given
// in screen-text sizes); skipped when the clip misses its area. True when it drew.
bool drawScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                    juce::Rectangle<float> box, float size, juce::Colour colour, juce::Justification justification);

// As drawScreenText, but a text a little too wide for its box is first squeezed sideways,
// down to minimumHorizontalScale of its width, and only shortened with an ellipsis beyond
// that. For short labels whose box the neighbouring plot limits, such as a gain lane's range.
bool drawSqueezedScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                            juce::Rectangle<float> box, float size, juce::Colour colour,
                            juce::Justification justification, float minimumHorizontalScale);

// As drawScreenText, but a text too wide for its box is broken at its spaces onto up to
// maximumLines lines, laid out together in the box as justification says (never squeezed).
// For a sentence whose box has room below or above it.
bool drawWrappedScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                           juce::Rectangle<float> box, float size, juce::Colour colour,
                           juce::Justification justification, int maximumLines);

// The height of one line of screen text of a size, as the functions above lay it out.
float screenTextLineHeight(const RackLookAndFeel& lookAndFeel, float size);

// The page title at the top left of the screen's content: full ink, mono 12.5, centred-left,
// leaving the content's last 24 px free for the lock and navigation marks.
void drawPageTitle(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text);

// Where drawPageTitle draws, grown as the clip test of the screen's texts grows it: the area
// to repaint when only the title changed.
juce::Rectangle<int> pageTitleArea();
} // namespace qn01
