#include "ui/editor/FieldFocus.h"

#include "ui/screen/WindowRefocus.h"

namespace qn01
{
namespace
{
constexpr int checkEveryMs = 5;
constexpr int checksAtMost = 200; // a second

// Whether the window's focus is settled: a window that lost the window system's focus has
// nothing in focus until the focus comes back and it puts its remembered component in focus.
bool focusIsSettled()
{
    return juce::Component::getCurrentlyFocusedComponent() != nullptr;
}
} // namespace

void FieldFocus::give(juce::Component& target)
{
    field = &target;
    if (focusIsSettled())
    {
        stopTimer();
        focusField();
        return;
    }
    if (auto* peer = target.getPeer())
        peer->grabFocus();
    checksLeft = checksAtMost;
    startTimer(checkEveryMs);
}

void FieldFocus::timerCallback()
{
    if (field == nullptr)
        stopTimer();
    else if (focusIsSettled() || --checksLeft <= 0)
    {
        stopTimer();
        focusField();
    }
}

void FieldFocus::focusField()
{
    if (field != nullptr && field->isShowing())
    {
        field->grabKeyboardFocus();
        screen::keepFocusThroughWindowRefocus(*field);
    }
}
} // namespace qn01
