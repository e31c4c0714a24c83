#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01::screen
{
// Keeps the keyboard focus on a text field that has just taken it, through the window's focus
// notices that come in after it.
//
// Under a window manager that focuses a window's frame on every click (openbox and the usual
// desktops do), a click into the editor first moves the window system's focus to the host's
// top-level window: the editor's window is told it lost the focus and remembers the component
// that had it (or none). The click then focuses a field, which asks for the window system's
// focus back and gets it at once, but the notice of that return is handled only afterwards, and
// JUCE then hands the focus to the component remembered at the loss, or, with none remembered,
// to the window's first focusable component (a button): the field looks focused while typed keys
// reach that other component, and Return presses it. A menu's reply opening a field goes the
// same way.
//
// Making the window lose and regain the focus inside JUCE while the field has it makes the field
// the component the window remembers, so the late notice gives the focus straight back to it.
// Nothing is asked of the window system. Call it right after the field took the focus; nothing
// happens when it has not.
void keepFocusThroughWindowRefocus(juce::Component& field);
} // namespace qn01::screen
