#pragma once

// Reading an editor's pixels back in design coordinates, for cases that wait on what the
// screen shows.
#include "host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvale::test
{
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
