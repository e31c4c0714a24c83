#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
} // namespace korvale::test
