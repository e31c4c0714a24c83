#pragma once

#include "host/EditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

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
