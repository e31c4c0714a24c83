#pragma once

// Every help text of an editor as its tooltip box shows it: the lines drawTooltip lays out in
// the box placeTooltip gives (read back glyph by glyph), checked against the text.
#include "ui/editor/HelpTable.h"
#include "ui/kit/RackLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace korvale::test
{
// The area a tooltip window gets: the editor's own bounds, the same at every window size (the
// window scales the editor, and the tip with it).
inline const juce::Rectangle<int> tooltipEditorArea { 0, 0, 1160, 329 };
// The box's inner margins as drawTooltip leaves them (left + right, top + bottom).
inline constexpr int tooltipHorizontalPadding = 16;
inline constexpr int tooltipVerticalPadding = 12;

using TextLayoutGlyph = juce::TextLayout::Glyph;

struct ShownTooltipLine
{
    juce::String text;      // the characters of its glyphs, spaces included
    float width = 0.0f;     // its ink's extent
    bool continues = false; // it goes on with a line of the text the line before began
};

// The lines a layout shows, read from its glyphs: the character of each glyph is found from the
// glyph codes of text's own characters in the run's font.
inline std::vector<ShownTooltipLine> linesShown(const juce::TextLayout& layout, const juce::String& text)
{
    std::vector<ShownTooltipLine> lines;
    std::map<int, juce::juce_wchar> characterOf;
    for (int i = 0; i < layout.getNumLines(); ++i)
    {
        const auto& line = layout.getLine(i);
        ShownTooltipLine shown;
        shown.width = line.getLineBoundsX().getLength();
        for (const auto* run : line.runs)
        {
            if (characterOf.empty())
                for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
                {
                    juce::Array<int> codes;
                    juce::Array<float> offsets;
                    run->font.getGlyphPositions(juce::String::charToString(*c), codes, offsets);
                    if (codes.size() == 1)
                        characterOf.emplace(codes[0], *c);
                }
            // The layout keeps no glyphs for spaces: a gap of a space's width stands for one.
            const auto spaceWidth = run->font.getStringWidthFloat(" ");
            const TextLayoutGlyph* previous = nullptr;
            for (const auto& glyph : run->glyphs)
            {
                if (previous != nullptr)
                {
                    const auto gap = glyph.anchor.x - (previous->anchor.x + previous->width);
                    shown.text += juce::String::repeatedString(" ", juce::roundToInt(gap / spaceWidth));
                }
                previous = &glyph;
                if (const auto found = characterOf.find(glyph.glyphCode); found != characterOf.end())
                    shown.text += juce::String::charToString(found->second);
                else
                    shown.text += "?";
            }
        }
        shown.text = shown.text.trimEnd();
        lines.push_back(shown);
    }
    return lines;
}

// What is wrong with one text's tooltip, or nothing: a text not shown whole and in order, a
// layout larger than its box, or a line holding a lone word that goes on with the line before
// and that that line's width could have taken.
inline juce::StringArray tooltipTextFaults(const RackLookAndFeel& lookAndFeel, const juce::String& text)
{
    juce::StringArray faults;
    const auto box = lookAndFeel.placeTooltip(text, { 100, 100 }, tooltipEditorArea, {});
    const auto layout =
        lookAndFeel.layoutTooltipText(text, static_cast<float>(box.getWidth() - tooltipHorizontalPadding));
    if (layout.getWidth() > static_cast<float>(box.getWidth() - tooltipHorizontalPadding) + 0.5f
        || layout.getHeight() > static_cast<float>(box.getHeight() - tooltipVerticalPadding) + 0.5f)
        faults.add("a layout of " + juce::String(layout.getWidth(), 1) + " x " + juce::String(layout.getHeight(), 1)
                   + " in a box of " + box.toString());

    auto lines = linesShown(layout, text);
    int position = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        auto& line = lines[i];
        bool newLine = i == 0;
        for (; position < text.length() && (text[position] == ' ' || text[position] == '\n'); ++position)
            newLine = newLine || text[position] == '\n';
        line.continues = ! newLine;
        if (line.text.isEmpty())
            continue;
        if (text.substring(position, position + line.text.length()) != line.text)
        {
            faults.add("shows \"" + line.text + "\" where the text has \""
                       + text.substring(position).upToFirstOccurrenceOf("\n", false, false) + "\"");
            return faults;
        }
        position += line.text.length();
        if (line.continues && ! line.text.trim().containsChar(' ') && i > 0 && line.width <= lines[i - 1].width)
            faults.add("\"" + line.text + "\" alone below \"" + lines[i - 1].text + "\"");
    }
    if (text.substring(position).trim().isNotEmpty())
        faults.add("not shown: \"" + text.substring(position) + "\"");
    return faults;
}

// The tip drawn in its box at a window scale: a fault when a pixel is not opaque or the text's
// ink reaches into the box's margins (a line wider or lower than the box).
inline juce::StringArray tooltipDrawingFaults(RackLookAndFeel& lookAndFeel, const juce::String& text, float scale)
{
    const auto box = lookAndFeel.placeTooltip(text, { 100, 100 }, tooltipEditorArea, {});
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(box.getWidth()) * scale),
                      juce::roundToInt(static_cast<float>(box.getHeight()) * scale), true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        lookAndFeel.drawTooltip(g, text, box.getWidth(), box.getHeight());
    }
    const auto fill = image.getPixelAt(juce::roundToInt(3.0f * scale), juce::roundToInt(3.0f * scale));
    // The margins less a pixel of anti-aliasing on each side.
    const auto textArea =
        (juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(box.getWidth()), static_cast<float>(box.getHeight()))
             .reduced(tooltipHorizontalPadding / 2.0f - 1.0f, tooltipVerticalPadding / 2.0f - 1.0f)
         * scale)
            .getSmallestIntegerContainer();
    int transparent = 0, outside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            transparent += pixel.getAlpha() < 255 ? 1 : 0;
            const bool ink = pixel.getPerceivedBrightness() > fill.getPerceivedBrightness() + 0.2f;
            outside += ink && ! textArea.contains(x, y) ? 1 : 0;
        }
    juce::StringArray faults;
    if (transparent > 0)
        faults.add(juce::String(transparent) + " pixels not opaque at " + juce::String(scale));
    if (outside > 0)
        faults.add(juce::String(outside) + " pixels of ink in the margins at " + juce::String(scale));
    return faults;
}

// The faults of every row of an editor's help table at 100 % and 200 %, each after its key.
inline juce::StringArray helpTableTooltipFaults(const qn01::HelpTable& table)
{
    RackLookAndFeel lookAndFeel;
    juce::StringArray faults;
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const auto text = qn01::helpText(table[i]);
        auto found = tooltipTextFaults(lookAndFeel, text);
        for (const float scale : { 1.0f, 2.0f })
            found.addArray(tooltipDrawingFaults(lookAndFeel, text, scale));
        for (const auto& fault : found)
            faults.add(juce::String(table[i].key) + ": " + fault);
    }
    return faults;
}
} // namespace korvale::test
