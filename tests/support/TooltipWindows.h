#pragma once

#include "host/EditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace korvale::test
{
// Tooltip windows anywhere under component (an editor's own, or its panel's).
inline int tooltipWindowsUnder(const juce::Component& component)
{
    int count = 0;
    for (auto* child : component.getChildren())
        count += (dynamic_cast<juce::TooltipWindow*>(child) != nullptr ? 1 : 0) + tooltipWindowsUnder(*child);
    return count;
}

// Whether one of them shows a tip now.
inline bool tooltipShownUnder(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if ((dynamic_cast<juce::TooltipWindow*>(child) != nullptr && child->isVisible()) || tooltipShownUnder(*child))
            return true;
    return false;
}

// The tooltip window under component showing a tip now, or null.
inline juce::TooltipWindow* shownTooltipWindowUnder(const juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* tip = dynamic_cast<juce::TooltipWindow*>(child); tip != nullptr && tip->isVisible())
            return tip;
        if (auto* found = shownTooltipWindowUnder(*child))
            return found;
    }
    return nullptr;
}

// The pixels of a shown tip's box, as its parent renders it at scale, that differ by more than
// a few levels from the tip drawn alone: whatever of the editor shows through the tip.
inline int pixelsShowingThroughTooltip(const juce::TooltipWindow& tip, const juce::String& text, float scale)
{
    auto& parent = *tip.getParentComponent();
    const auto box = tip.getBounds();
    const auto shown = parent.createComponentSnapshot(box, true, scale);
    juce::Image alone(juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
    {
        juce::Graphics g(alone);
        g.addTransform(juce::AffineTransform::scale(scale));
        tip.getLookAndFeel().drawTooltip(g, text, box.getWidth(), box.getHeight());
    }
    int differing = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const auto a = shown.getPixelAt(x, y).getPixelARGB(), b = alone.getPixelAt(x, y).getPixelARGB();
            differing += std::max({ std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                    std::abs(a.getBlue() - b.getBlue()) })
                                 > 8
                             ? 1
                             : 0;
        }
    return differing;
}

// Real pointer moves over an editor in its window: outside it no tooltip window exists; over
// the child at first (design coordinates) one does and shows that child's tip; moving on to
// the child at second (overSecond tells when it is under the pointer) keeps that same window;
// outside again none is left.
inline void expectTooltipWindowOnlyWhilePointedAt(const EditorWindow& window, const juce::Component& editor,
                                                  juce::Point<float> first, juce::Point<float> second,
                                                  const std::function<bool()>& overSecond)
{
    const juce::Point<float> away { -15.0f, -15.0f };
    window.moveTo(away);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindowsUnder(editor) == 0; }));
    window.moveTo(first);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindowsUnder(editor) == 1; }));
    EXPECT_TRUE(window.waitUntil([&] { return tooltipShownUnder(editor); })) << "the tip never showed";
    window.moveTo(second); // from one child to another: the same window
    EXPECT_TRUE(window.waitUntil(overSecond));
    EXPECT_EQ(tooltipWindowsUnder(editor), 1);
    window.moveTo(away);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindowsUnder(editor) == 0; }));
}
} // namespace korvale::test
