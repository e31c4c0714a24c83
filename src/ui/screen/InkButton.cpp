/*
 * Gives screen buttons one ink whose alpha shows their state: inkAlpha puts disabled before
 * pressed or lit, and those before hover and rest, and ink applies that strength to the palette's
 * screen ink.
 */
#include "ui/screen/InkButton.h"

#include "ui/kit/RackPalette.h"

namespace qn01::screen
{
namespace
{
constexpr float disabledInk = 0.25f; // a button that cannot be used
constexpr float hoverInk = 0.9f;     // under the mouse
constexpr float restInk = 0.68f;     // idle
constexpr float dotPitch = 2.5f;     // distance between underline dots
} // namespace

float inkAlpha(bool enabled, bool lit, bool over, bool down)
{
    if (! enabled)
        return disabledInk;
    if (down || lit)
        return 1.0f;
    return over ? hoverInk : restInk;
}

juce::Colour ink(float alpha)
{
    return RackPalette::screenInk.withAlpha(alpha);
}

void fillDottedUnderline(juce::Graphics& g, juce::Rectangle<float> bounds, float x, float xEnd)
{
    const auto y = bounds.getBottom() - 1.5f;
    // x is a local copy stepped by dotPitch: x = 0 and xEnd = 6 give dots at 0, 2.5 and 5, each
    // 1.5 above the bottom of bounds.
    for (; x < xEnd; x += dotPitch)
        g.fillRect(juce::Rectangle<float>(x, y, 1.0f, 0.8f));
}

InkButton::InkButton(const juce::String& name) : juce::Button(name)
{
    setTitle(name);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}
} // namespace qn01::screen
