#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01
{
// Gives a text field the keyboard focus, also from a menu's reply. A menu clicked with the
// pointer takes the window system's focus for its own window, so the editor's window loses
// it and remembers the component focused then (the button that opened the menu); when the
// focus comes back, just after the reply, that component takes it again, and a field focused
// in the reply would lose it before the first key. So while the editor's window is without
// the focus, give() asks for it back and focuses the field only once it has returned (within
// a second; a field no longer showing by then is left alone). The focused field also keeps the
// focus through the window's late focus notices (ui/screen/WindowRefocus.h). The editor holds
// one as a member. Message thread only.
class FieldFocus : private juce::Timer
{
public:
    FieldFocus() = default;
    ~FieldFocus() override = default;

    void give(juce::Component& field);

private:
    void timerCallback() override;
    void focusField();

    juce::Component::SafePointer<juce::Component> field;
    int checksLeft = 0;

    JUCE_DECLARE_NON_COPYABLE(FieldFocus)
};
} // namespace qn01
