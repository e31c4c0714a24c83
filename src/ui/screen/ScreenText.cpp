/*
 * Draws text on the screen pages in the look-and-feel's monospace font, enlarging each size the
 * pages pass by a fixed factor. Every page-text call first tests the clip against the text box
 * grown by two units and returns false, drawing nothing, when they miss. The fitted variants lay
 * the text out with a glyph arrangement and report that layout to an observer, if one is present,
 * before drawing. The page title uses a fixed box at the top left of the content area.
 */
#include "ui/screen/ScreenText.h"

#include "ui/screen/ClippedText.h"

#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"

namespace qn01
{
namespace
{
// Every size the pages pass is multiplied by this before the font is made, so a size of 10 draws
// at 11.5. screenTextLineHeight returns the height of that enlarged font, so layout matches
// drawing.
constexpr float screenTextEnlargement = 1.15f; // page text sizes are given smaller than drawn
constexpr float titleSize = 12.5f;
constexpr float titleHeight = 14.0f;
constexpr float titleRightClearance = 24.0f; // the lock and page marks sit there
} // namespace

juce::Rectangle<int> screenTextClipArea(juce::Rectangle<float> box)
{
    // Two units beyond the whole-unit container let glyphs that overhang the box still count as
    // touching the clip. pageTitleArea uses the same margin, so a repaint of that area covers what
    // the title draws.
    return box.getSmallestIntegerContainer().expanded(2);
}

bool drawScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                    juce::Rectangle<float> box, float size, juce::Colour colour, juce::Justification justification)
{
    if (! g.clipRegionIntersects(screenTextClipArea(box)))
        return false;
    g.setColour(colour);
    g.setFont(lookAndFeel.monoFont(size * screenTextEnlargement));
    drawTextInClip(g, text, box, justification, true);
    return true;
}

namespace
{
// A text laid out by JUCE's fitting: squeezed down to minimumHorizontalScale, on up to
// maximumLines lines, shortened with an ellipsis beyond that.
bool drawFittedScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                          juce::Rectangle<float> box, float size, juce::Colour colour,
                          juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    if (! g.clipRegionIntersects(screenTextClipArea(box)))
        return false;
    const auto font = lookAndFeel.monoFont(size * screenTextEnlargement);
    // The report carries the enlarged font and the same fitting limits that addFittedText receives
    // below.
    if (hasLaidOutTextObserver())
        reportLaidOutText({ text, box, font, minimumHorizontalScale, maximumLines });
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification,
                         maximumLines, minimumHorizontalScale);
    g.setColour(colour);
    glyphs.draw(g);
    return true;
}
} // namespace

bool drawSqueezedScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                            juce::Rectangle<float> box, float size, juce::Colour colour,
                            juce::Justification justification, float minimumHorizontalScale)
{
    // One line only: a long text is squeezed first, then shortened with an ellipsis.
    return drawFittedScreenText(g, lookAndFeel, text, box, size, colour, justification, 1, minimumHorizontalScale);
}

bool drawWrappedScreenText(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text,
                           juce::Rectangle<float> box, float size, juce::Colour colour,
                           juce::Justification justification, int maximumLines)
{
    // A scale of 1 allows no squeezing, so a long text wraps instead, up to maximumLines.
    return drawFittedScreenText(g, lookAndFeel, text, box, size, colour, justification, maximumLines, 1.0f);
}

float screenTextLineHeight(const RackLookAndFeel& lookAndFeel, float size)
{
    return lookAndFeel.monoFont(size * screenTextEnlargement).getHeight();
}

namespace
{
juce::Rectangle<float> pageTitleBox()
{
    const auto c = ScreenLayout::content.toFloat();
    // With the 312-wide content area, this gives a 288 by 14 box at the content's top-left corner.
    return { c.getX(), c.getY(), std::max(c.getWidth() - titleRightClearance, 0.0f), titleHeight };
}
} // namespace

void drawPageTitle(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, const juce::String& text)
{
    g.setColour(RackPalette::screenInk);
    // Unlike page text, the title size is used as given, without the enlargement.
    g.setFont(lookAndFeel.monoFont(titleSize));
    drawTextInClip(g, text, pageTitleBox(), juce::Justification::centredLeft, true);
}

juce::Rectangle<int> pageTitleArea()
{
    return screenTextClipArea(pageTitleBox());
}
} // namespace qn01
