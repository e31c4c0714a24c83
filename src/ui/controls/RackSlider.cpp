#include "ui/controls/RackSlider.h"

namespace qn01
{
void RackSlider::mouseEnter(const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter(e);
    if (onHover)
        onHover(true);
}

void RackSlider::mouseExit(const juce::MouseEvent& e)
{
    juce::Slider::mouseExit(e);
    if (onHover)
        onHover(false);
}

void RackSlider::mouseDown(const juce::MouseEvent& e)
{
    if (!rightPress.takePress(e, onRightClick))
        juce::Slider::mouseDown(e);
}

void RackSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!rightPress.owned())
        juce::Slider::mouseDrag(e);
}

void RackSlider::mouseUp(const juce::MouseEvent& e)
{
    if (!rightPress.release())
        juce::Slider::mouseUp(e);
}

void RackSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!rightPress.owned())
        juce::Slider::mouseDoubleClick(e);
}
} // namespace qn01
