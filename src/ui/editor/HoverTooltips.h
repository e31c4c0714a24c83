#pragma once

// An editor's tooltip window, there only while the pointer is over the editor. JUCE's
// TooltipWindow asks the window system where the pointer is from the moment it exists: its own
// timer eight times a second and, through the global mouse listener it adds, the desktop's ten
// times a second, each a round trip to the X server and a wake-up of the message thread. An
// editor nobody points at needs none of that. A host that hides the editor's window with the
// pointer over it tells the editor nothing of the pointer (no exit comes), so the editor says
// when its window hides and shows (VBlankTicks::onHiddenChange tells it).
//     qn01::HoverTooltips tooltips { *this, 700 };   // in place of a TooltipWindow member
//     ticks.onHiddenChange = [this](bool hidden) { tooltips.setWindowHidden(hidden); };
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qn01
{
class HoverTooltips : private juce::MouseListener
{
public:
    // Tips of editor and its children appear after delayMs over them.
    HoverTooltips(juce::Component& editor, int delayMs);
    ~HoverTooltips() override;

    // The tooltip window while the pointer is over the shown editor, else null.
    juce::TooltipWindow* window() const noexcept { return tooltipWindow.get(); }

    // Hidden: the tooltip window goes. Shown again: it comes back if the pointer was left over
    // the editor (as far as the editor knows; it learns of moves once they come).
    void setWindowHidden(bool hidden);

private:
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    juce::Component& editor;
    const int delayMs;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE(HoverTooltips)
};
} // namespace qn01
