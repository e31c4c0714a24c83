/*
 * Gives a right press to onRightClick when the hook is set. pressTakenByHook, decided at
 * mouse-down, keeps that press's drag and double-click from the slider, and mouse-up clears it so
 * the next press is judged afresh.
 */
#include "ui/controls/RightClickSlider.h"

namespace qn01
{
void RightClickSlider::mouseDown(const juce::MouseEvent& e)
{
    pressTakenByHook = e.mods.isRightButtonDown() && onRightClick != nullptr;
    if (pressTakenByHook)
        onRightClick();
    else
        juce::Slider::mouseDown(e);
}

void RightClickSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (! pressTakenByHook)
        juce::Slider::mouseDrag(e);
}

void RightClickSlider::mouseUp(const juce::MouseEvent& e)
{
    if (pressTakenByHook)
        pressTakenByHook = false;
    else
        juce::Slider::mouseUp(e);
}

void RightClickSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (! pressTakenByHook)
        juce::Slider::mouseDoubleClick(e);
}
} // namespace qn01
