#pragma once

#include <juce_graphics/juce_graphics.h>

// The places both rack faceplates share, in their 1160 x 329 design coordinates: the knob
// boxes around a knob's centre, and the output knob, input trim and power button, which sit
// in the same corner of both.
namespace qn01::rackLayout
{
constexpr int designWidth = 1160;
constexpr int designHeight = 329;

// Knob and caption boxes relative to a knob's centre: the large fluted knobs and the small
// ones. A primary knob's caption hangs primaryCaptionOffsetY below its centre.
inline const juce::Rectangle<int> primaryKnobBox { -45, -44, 90, 89 };
inline const juce::Rectangle<int> smallKnobBox { -41, -34, 82, 69 };
constexpr int captionWidth = 98;
constexpr int captionHeight = 15;
constexpr int primaryCaptionOffsetY = 50;

inline const juce::Rectangle<int> outputKnobBounds { 1036, 234, 60, 60 };
inline const juce::Rectangle<int> outputCaptionBounds { 1026, 300, 80, 14 };
inline const juce::Rectangle<int> inputTrimBounds { 952, 215, 30, 101 };

// The power button is laid out at its own size and placed by a scale and a translation.
inline const juce::Rectangle<int> powerButtonBounds { 0, 0, 39, 27 };
constexpr float powerButtonScale = 1.2f;
constexpr float powerButtonX = 1094.2f;
constexpr float powerButtonY = 17.0f; // two above the screen bezel

inline juce::AffineTransform powerButtonTransform()
{
    return juce::AffineTransform::scale(powerButtonScale).translated(powerButtonX, powerButtonY);
}
} // namespace qn01::rackLayout
