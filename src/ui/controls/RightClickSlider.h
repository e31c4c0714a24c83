#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qn01
{
// The base of the kit's sliders: a right-button press goes to onRightClick when it is set
// (the editors open value entry), and the drag, release and double-click of that same
// press belong to the hook too. Letting them through would act on a press the hook already
// answered: the slider's drag state left over from an earlier drag could move the value
// outside any host gesture (nothing for undo), and a right double-click would reset the
// value the user was about to type. Without a hook a right press is an ordinary press.
class RightClickSlider : public juce::Slider
{
public:
    RightClickSlider() = default;
    ~RightClickSlider() override = default;

    std::function<void()> onRightClick;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

private:
    bool pressTakenByHook = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RightClickSlider)
};
} // namespace qn01
