#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// The footer's undo arrow, from the module's "undo_arrow.svg" (empty when the module has
// no usable artwork), and the redo arrow: the same outline mirrored left to right. In the
// artwork's own units; the icon buttons fit them.
juce::Path makeUndoIcon();
juce::Path makeRedoIcon();
// The save button's icon, from the module's "Save.svg" (empty without usable artwork).
juce::Path makeSaveIcon();
} // namespace qn01
