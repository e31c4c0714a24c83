#pragma once

#include "ui/controls/RightPressGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qn01
{
// Every rotary knob of both editors: a plain slider drawn by RackLookAndFeel, with a
// right-press hook (value entry) and a hover hook (readout). The editors set style, range,
// properties and tooltip.
class RackSlider : public juce::Slider
{
public:
    RackSlider() = default;
    ~RackSlider() override = default;

    // Called instead of the slider's own handling of a right-button press. The drag and
    // release that follow such a press are ignored as well.
    std::function<void()> onRightClick;
    // Called with true when the mouse enters the knob, false when it leaves.
    std::function<void(bool)> onHover;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

private:
    RightPressGuard rightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RackSlider)
};
} // namespace qn01
