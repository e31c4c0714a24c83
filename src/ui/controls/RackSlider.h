#pragma once

#include "ui/controls/RightClickSlider.h"

#include <functional>

namespace qn01
{
// Every rotary knob of both editors: a plain slider drawn by RackLookAndFeel, with the
// right-press hook of its base (value entry) and a hover hook (readout). The editors set
// style, range, properties and tooltip.
class RackSlider : public RightClickSlider
{
public:
    RackSlider() = default;
    ~RackSlider() override = default;

    // Called with true when the mouse enters the knob, false when it leaves.
    std::function<void(bool)> onHover;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RackSlider)
};
} // namespace qn01
