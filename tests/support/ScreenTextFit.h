#pragma once

// Every text the screen lays out, measured against its box with the font it is drawn in:
// while a ScreenTextWatch lives, each text the kit's screen-text functions lay out is kept,
// and cut() lists those that do not show whole (shortened with an ellipsis, or beyond their
// lines), the way JUCE lays them out.
#include "ui/screen/ClippedText.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvale::test
{
// The characters a text shows, whitespace left out.
inline juce::String visibleCharacters(juce::GlyphArrangement& glyphs)
{
    juce::String shown;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        if (! glyphs.getGlyph(i).isWhitespace())
            shown << juce::String::charToString(glyphs.getGlyph(i).getCharacter());
    return shown;
}

inline bool showsWhole(const qn01::LaidOutText& t)
{
    const auto& a = t.area;
    juce::GlyphArrangement glyphs;
    if (t.maximumLines <= 1 && t.minimumHorizontalScale >= 1.0f)
        glyphs.addCurtailedLineOfText(t.font, t.text, a.getX(), a.getY(), a.getWidth(), true);
    else
        glyphs.addFittedText(t.font, t.text, a.getX(), a.getY(), a.getWidth(), a.getHeight(),
                             juce::Justification::centredLeft, t.maximumLines, t.minimumHorizontalScale);
    if (visibleCharacters(glyphs) != t.text.removeCharacters(" \t\r\n"))
        return false;
    // Lines beyond the box's height would stand outside it.
    const auto bounds = glyphs.getBoundingBox(0, -1, true);
    return t.maximumLines <= 1 || (bounds.getY() >= a.getY() - 0.5f && bounds.getBottom() <= a.getBottom() + 0.5f);
}

struct ScreenTextWatch
{
    ScreenTextWatch()
    {
        qn01::setLaidOutTextObserver([this](const qn01::LaidOutText& t) { seen.push_back(t); });
    }
    ~ScreenTextWatch() { qn01::setLaidOutTextObserver({}); }

    // "text" in its box and font size, for each text seen that does not show whole.
    juce::StringArray cut() const
    {
        juce::StringArray found;
        for (const auto& t : seen)
            if (! showsWhole(t))
                found.addIfNotAlreadyThere("\"" + t.text + "\" in " + t.area.toString() + " at "
                                           + juce::String(t.font.getHeight(), 2) + " px");
        return found;
    }

    bool saw(const juce::String& text) const
    {
        for (const auto& t : seen)
            if (t.text == text)
                return true;
        return false;
    }

    std::vector<qn01::LaidOutText> seen;
};
} // namespace korvale::test
