#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

namespace qn01
{
// Shared by the kit's sliders: a right-button press handed to a hook belongs to the hook,
// and so do the drag, release and double-click of that same press. Letting them through
// would act on a press the hook already answered: the slider's drag state left over from
// an earlier drag could move the value outside any host gesture (nothing for undo), and a
// right double-click would reset the value the user was about to type.
class RightPressGuard
{
public:
    // At mouse-down: true when the hook took the press (the slider must not see it).
    bool takePress(const juce::MouseEvent& e, const std::function<void()>& hook)
    {
        consumed = e.mods.isRightButtonDown() && hook != nullptr;
        if (consumed)
            hook();
        return consumed;
    }

    // For the drag and double-click of the press: true while the hook owns it.
    bool owned() const noexcept { return consumed; }

    // At mouse-up: true when the press belonged to the hook; the next press starts afresh.
    bool release() noexcept { return std::exchange(consumed, false); }

private:
    bool consumed = false;
};
} // namespace qn01
