#pragma once

// Reading an editor's pixels back in design coordinates, for cases that wait on what the
// screen shows.
#include "host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvale::test
{
// Design points both faceplates share (1160 x 329): the screen's icons, the arrow to the
// preset list's next page and the first preset row of its right column.
inline const juce::Point<float> undoIcon { 631.0f, 181.0f };
inline const juce::Point<float> saveIcon { 677.0f, 181.0f };
inline const juce::Point<float> presetsIcon { 700.0f, 181.0f };
inline const juce::Point<float> nextPageArrow { 747.0f, 108.0f };
inline const juce::Point<float> firstPresetRow { 600.0f, 61.0f };
// The bars under the lit screen icons.
inline const juce::Rectangle<float> presetsIconBar { 695.0f, 188.4f, 10.0f, 2.2f };
inline const juce::Rectangle<float> saveIconBar { 672.0f, 188.4f, 10.0f, 2.2f };

inline float brightness(juce::Colour c)
{
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f;
}

// The darkest pixel of a design rectangle as the screen shows it (at least one pixel row,
// however thin the rectangle).
inline float darkestIn(const EditorWindow& window, juce::Rectangle<float> design)
{
    const auto shot = window.capture();
    const float s = window.scale();
    const int top = juce::roundToInt(design.getY() * s);
    const int bottom = std::max(juce::roundToInt(design.getBottom() * s), top + 1);
    float darkest = 1.0f;
    for (int y = top; y < bottom; ++y)
        for (int x = juce::roundToInt(design.getX() * s); x < juce::roundToInt(design.getRight() * s); ++x)
            darkest = std::min(darkest, brightness(shot.getPixelAt(x, y)));
    return darkest;
}

// A screen icon's bar shows it lit.
inline bool lit(const EditorWindow& window, juce::Rectangle<float> bar)
{
    return darkestIn(window, bar) < 0.45f;
}

// The QN-02 editor has painted: its screen's backlight shows (input before that may find no
// window to go to).
inline bool qn02EditorPainted(const EditorWindow& window)
{
    return brightness(window.pixelAt({ 500.0f, 100.0f })) > 0.6f;
}

// The QN-02 editor's window opened and the editor painted in it.
inline testing::AssertionResult qn02EditorOpenAndPainted(const EditorWindow& window)
{
    if (! window.isOpen())
        return testing::AssertionFailure() << window.error();
    if (! window.waitUntil([&] { return qn02EditorPainted(window); }))
        return testing::AssertionFailure() << "the editor never painted its screen";
    return testing::AssertionSuccess();
}
} // namespace korvale::test
