// Tooltip placement and drawing of RackLookAndFeel.
#include "ui/kit/RackLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
// Widest tooltip box, and the text's inner margins (left + right, top + bottom).
constexpr int maxTooltipWidth = 240;
constexpr int horizontalPadding = 16;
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
} // namespace

juce::TextLayout RackLookAndFeel::layoutTooltipText(const juce::String& text, float maxWidth) const
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.setWordWrap(juce::AttributedString::byWord);
    attributed.append(text, monoFont(tooltipTextHeight), tooltipText);

    juce::TextLayout layout;
    layout.createLayout(attributed, std::max(maxWidth, 1.0f));
    return layout;
}

juce::Rectangle<int> RackLookAndFeel::placeTooltip(const juce::String& text, juce::Point<int> mousePos,
                                                   juce::Rectangle<int> area, juce::Rectangle<int> avoid) const
{
    const int maxWidth = std::min(area.getWidth(), maxTooltipWidth);
    const auto layout = layoutTooltipText(text, static_cast<float>(maxWidth - horizontalPadding));
    const int w = std::min(static_cast<int>(std::ceil(layout.getWidth())) + horizontalPadding, maxWidth);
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
