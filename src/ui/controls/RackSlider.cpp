/*
 * Forwards mouse enter and exit to the base slider first, then reports the hover to onHover when
 * it is set.
 */
#include "ui/controls/RackSlider.h"

namespace qn01
{
void RackSlider::mouseEnter(const juce::MouseEvent& e)
{
    RightClickSlider::mouseEnter(e);
    if (onHover)
        onHover(true);
}

void RackSlider::mouseExit(const juce::MouseEvent& e)
{
    RightClickSlider::mouseExit(e);
    if (onHover)
        onHover(false);
}
} // namespace qn01
