#include "ui/editor/HoverTooltips.h"

namespace qn01
{
HoverTooltips::HoverTooltips(juce::Component& e, int delay) : editor(e), delayMs(delay)
{
    editor.addMouseListener(this, true);
}

HoverTooltips::~HoverTooltips()
{
    editor.removeMouseListener(this);
}

void HoverTooltips::mouseEnter(const juce::MouseEvent&)
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow>(&editor, delayMs);
}

void HoverTooltips::setWindowHidden(bool hidden)
{
    if (hidden)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr && editor.isMouseOver(true))
        tooltipWindow = std::make_unique<juce::TooltipWindow>(&editor, delayMs);
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // JUCE names the component the pointer went to before it tells the one it left: moving
    // from one child to another keeps the window.
    if (tooltipWindow != nullptr && ! editor.isMouseOver(true))
        tooltipWindow.reset();
}
} // namespace qn01
