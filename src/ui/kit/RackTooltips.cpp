// Tooltip placement and drawing of RackLookAndFeel.
#include "ui/kit/RackLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The text's inner margins (left + right, top + bottom).
constexpr int horizontalPadding = 16;
// A paragraph wraps at wrapWidth (a box 240 wide). The help texts break their own lines a
// little wider than that (about 45 characters): a line of the text up to wholeLineWidth is
// kept whole, so the box grows to it rather than leaving a word alone below it.
constexpr float wrapWidth = 224.0f;
constexpr float wholeLineWidth = 272.0f;
constexpr int maxTooltipWidth = static_cast<int>(wholeLineWidth) + horizontalPadding;
constexpr int verticalPadding = 12;
// Distance between the mouse (or the avoided control) and the box.
constexpr int tooltipGap = 12;
constexpr float tooltipTextHeight = 11.5f;

const juce::Colour tooltipText { 0xffe2e5e7 };
const juce::Colour tooltipFill { 0xff1d2225 };
const juce::Colour tooltipOutline { 0xff0f1316 };

// Moves a box inside area (top-left pinned first), shrinking it when it is larger.
juce::Rectangle<int> constrainInto(juce::Rectangle<int> box, juce::Rectangle<int> area)
{
    const auto clampStart = [](int start, int size, int areaStart, int areaSize) {
        return start < areaStart ? areaStart : std::min(start, areaStart + std::max(areaSize - size, 0));
    };
    return { clampStart(box.getX(), box.getWidth(), area.getX(), area.getWidth()),
             clampStart(box.getY(), box.getHeight(), area.getY(), area.getHeight()),
             std::min(box.getWidth(), area.getWidth()), std::min(box.getHeight(), area.getHeight()) };
}

bool overlaps(juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    return ! a.isEmpty() && a.intersects(b);
}

// A tooltip's text broken into the lines its box shows, and the widest of them.
struct BrokenLines
{
    juce::StringArray lines;
    float width = 0.0f;
};

// One line of the text broken at its spaces, greedily, into lines no wider than width (a
// word wider than that stands alone). A last word left alone takes the word before it along
// when the two fit, so a paragraph never ends on a lone word its line could have kept company.
juce::StringArray wrapLine(const juce::String& line, const juce::Font& font, float width)
{
    const auto words = juce::StringArray::fromTokens(line, " ", "");
    juce::StringArray lines;
    juce::String current;
    for (const auto& word : words)
    {
        const auto joined = current.isEmpty() ? word : current + " " + word;
        if (current.isNotEmpty() && font.getStringWidthFloat(joined) > width)
        {
            lines.add(current);
            current = word;
        }
        else
            current = joined;
    }
    lines.add(current);

    const int last = lines.size() - 1;
    if (last > 0 && ! lines[last].containsChar(' '))
    {
        const auto before = lines[last - 1];
        const int split = before.lastIndexOfChar(' ');
        const auto moved = before.substring(split + 1) + " " + lines[last];
        if (split > 0 && before.substring(0, split).containsChar(' ') && font.getStringWidthFloat(moved) <= width)
        {
            lines.set(last - 1, before.substring(0, split));
            lines.set(last, moved);
        }
    }
    return lines;
}

// Each line of the text whole when it is no wider than wholeLineWidth (and maxWidth), else
// wrapped at wrapWidth (or maxWidth). The same text and maxWidth always break the same way,
// and so does the widest line's width given back as maxWidth: placement and drawing agree.
BrokenLines breakTooltipText(const juce::String& text, const juce::Font& font, float maxWidth)
{
    BrokenLines broken;
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto lineWidth = font.getStringWidthFloat(line);
        if (lineWidth <= std::min(wholeLineWidth, maxWidth))
            broken.lines.add(line);
        else
            broken.lines.addArray(wrapLine(line, font, std::min(wrapWidth, maxWidth)));
    }
    for (const auto& line : broken.lines)
        broken.width = std::max(broken.width, font.getStringWidthFloat(line));
    return broken;
}
} // namespace

juce::TextLayout RackLookAndFeel::layoutTooltipText(const juce::String& text, float maxWidth) const
{
    const auto font = monoFont(tooltipTextHeight);
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.setWordWrap(juce::AttributedString::none);
    attributed.append(breakTooltipText(text, font, std::max(maxWidth, 1.0f)).lines.joinIntoString("\n"), font,
                      tooltipText);

    juce::TextLayout layout;
    layout.createLayout(attributed, std::numeric_limits<float>::max());
    return layout;
}

juce::Rectangle<int> RackLookAndFeel::placeTooltip(const juce::String& text, juce::Point<int> mousePos,
                                                   juce::Rectangle<int> area, juce::Rectangle<int> avoid) const
{
    const int maxWidth = std::min(area.getWidth(), maxTooltipWidth);
    const auto maxTextWidth = static_cast<float>(maxWidth - horizontalPadding);
    const auto layout = layoutTooltipText(text, maxTextWidth);
    // As wide as the widest line as breakTooltipText measures it: drawTooltip, given that
    // width, breaks the text the same way.
    const auto textWidth = breakTooltipText(text, monoFont(tooltipTextHeight), std::max(maxTextWidth, 1.0f)).width;
    const int w = std::min(static_cast<int>(std::ceil(textWidth)) + horizontalPadding, maxWidth);
    const int h = static_cast<int>(std::ceil(layout.getHeight())) + verticalPadding;

    // Open away from the side of the area the mouse is on.
    const int x =
        mousePos.x > area.getX() + area.getWidth() / 2 ? mousePos.x - w - tooltipGap : mousePos.x + tooltipGap;
    const int y =
        mousePos.y > area.getY() + area.getHeight() / 2 ? mousePos.y - h - tooltipGap : mousePos.y + tooltipGap;

    const auto preferred = constrainInto({ x, y, w, h }, area);
    if (avoid.isEmpty() || ! overlaps(preferred, avoid))
        return preferred;

    // Beside the control, then below or above it.
    const juce::Point<int> candidates[] = { { avoid.getRight() + tooltipGap, y },
                                            { avoid.getX() - w - tooltipGap, y },
                                            { x, avoid.getBottom() + tooltipGap },
                                            { x, avoid.getY() - h - tooltipGap } };
    for (auto corner : candidates)
    {
        const auto box = constrainInto({ corner.x, corner.y, w, h }, area);
        if (! overlaps(box, avoid))
            return box;
    }
    return preferred;
}

juce::Rectangle<int> RackLookAndFeel::getTooltipBounds(const juce::String& text, juce::Point<int> mousePos,
                                                       juce::Rectangle<int> parentArea)
{
    juce::Rectangle<int> avoid;
    auto* hovered = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();

    if (hovered != nullptr && tooltipHost != nullptr && (hovered == tooltipHost || tooltipHost->isParentOf(hovered)))
    {
        // Large areas (the screen, the editor itself) are not worth stepping around.
        const auto bounds = tooltipHost->getLocalArea(hovered, hovered->getLocalBounds());
        if (bounds.getWidth() < parentArea.getWidth() / 2 && bounds.getHeight() < parentArea.getHeight())
            avoid = bounds;
    }
    return placeTooltip(text, mousePos, parentArea, avoid);
}

void RackLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(tooltipFill);
    g.setColour(tooltipOutline);
    g.drawRect(0, 0, width, height, 1);

    const juce::Rectangle<float> textArea(horizontalPadding / 2.0f, verticalPadding / 2.0f,
                                          static_cast<float>(width - horizontalPadding),
                                          static_cast<float>(height - verticalPadding));
    layoutTooltipText(text, static_cast<float>(width - horizontalPadding)).draw(g, textArea);
}
