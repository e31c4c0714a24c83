#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qn01
{
// Gives a text field the keyboard focus, also from a menu's reply, and makes the keys typed
// next reach it however late the window system's focus settles.
//
// A menu clicked with the pointer takes the window system's focus for its own window, so the
// editor's window loses it and remembers the component focused then (the button that opened
// the menu, or another field); the focus comes back some time after the reply, and then goes
// to that remembered component. On a busy machine keys typed right after the menu closed
// arrive before that: at a window with nothing in focus, which drops them, or at the
// remembered field, which takes them.
//
// So give() asks for the window system's focus, focuses the field at once where it can (and
// makes it the component the window remembers, ui/screen/WindowRefocus.h), and then holds the
// keys for it: until the field has taken a key, the user clicks, the field stops showing or
// holdMs pass, a key that arrives anywhere in the field's window goes to the field, which takes
// the focus with it. Meanwhile the field takes the focus as soon as the window's focus settles.
// The editor holds one as a member. Message thread only.
class FieldFocus : private juce::Timer, private juce::KeyListener, private juce::MouseListener
{
public:
    // Upper bound of a hold: far beyond any late focus, short of a user who comes back later.
    static constexpr int holdMs = 5000;

    FieldFocus() = default;
    ~FieldFocus() override;

    void give(juce::Component& field);

private:
    void timerCallback() override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown(const juce::MouseEvent& e) override;

    void focusField();
    void hold(juce::Component& window);
    void release();

    juce::Component::SafePointer<juce::Component> field;
    // The field's window and every component in it that can take keys, each with this as
    // a key listener while the hold lasts.
    std::vector<juce::Component::SafePointer<juce::Component>> listenedTo;
    juce::uint32 holdEnds = 0;

    JUCE_DECLARE_NON_COPYABLE(FieldFocus)
};
} // namespace qn01
