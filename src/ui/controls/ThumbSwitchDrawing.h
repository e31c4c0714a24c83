#pragma once

#include "ui/controls/ThumbSwitchStyle.h"

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// What a thumb switch shows at one moment of its animation.
struct ThumbSwitchLook
{
    float leverPosition = 0.0f; // 0 = up .. 1 = down
    float upGlow = 1.0f;        // brightness of the lamp the lever uncovers when up
    float downGlow = 0.0f;      // ... and when down
    bool highlighted = false;   // the mouse is over the switch
};

// Paints a thumb switch width pixels wide: its plate with bezel and shadows, the two lamps,
// the lever and the labels above and below.
void drawThumbSwitch(juce::Graphics& g, const ThumbSwitchStyle& style, const ThumbSwitchLook& look, float width,
                     const juce::Font& labelFont, const juce::String& upLabel, const juce::String& downLabel);
} // namespace qn01
