#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01::screen
{
// Keeps the keyboard focus on a text field that has just taken it when the window's late focus
// notice comes in. A window manager that focuses the host's frame on every click (openbox
// does) takes the system focus from the editor's window as the click begins; JUCE takes it back
// while it handles the press, but handles the notice of that return only after the click, and
// then hands the focus to the component that had it before the click, over the field the click
// has just focused: typed keys reach that component (a button presses on Return). The window
// hands back the component it remembered when it lost the system focus, so this makes it
// remember the field. Call it right after the field took the focus; nothing happens when it
// has not.
void keepFocusThroughWindowRefocus(juce::Component& field);

// Opens a label's text editor (as juce::Label::showEditor) and keeps its focus the same way.
void showEditorKeepingFocus(juce::Label& label);
} // namespace qn01::screen
