#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvale::test
{
// The direct child a click at p (parent coordinates) reaches, as the parent's own hit test
// would find it even while the parent is not on a screen: the front-most visible child whose
// bounds hold p and whose hit test takes it; null when none does.
inline juce::Component* childTakingClickAt(juce::Component& parent, juce::Point<int> p)
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
    {
        auto* child = parent.getChildComponent(i);
        if (child->isVisible() && child->getBounds().contains(p)
            && child->hitTest(p.x - child->getX(), p.y - child->getY()))
            return child;
    }
    return nullptr;
}
} // namespace korvale::test
