#pragma once

#include "ui/screen/LedMeter.h"

#include <juce_graphics/juce_graphics.h>

// The IN and OUT LED meters beside the screen, placed the same way in both editors.
namespace qn01
{
enum class FaceplateMeter
{
    in,
    out
};

// Where a meter lies on the faceplate, as the smallest integer rectangle around its drawing:
// IN (986, 218, 49, 84), OUT (1093, 218, 50, 84). Its tooltip area, repaint rectangle and
// clip test.
juce::Rectangle<int> faceplateMeterArea(FaceplateMeter meter);

// Draws one meter with its two channels when the clip region reaches its area (so partial
// repaints elsewhere skip it): IN with its scale on the right, OUT on the left, the lower
// segments in the meters' blue.
void drawFaceplateMeter(juce::Graphics& g, FaceplateMeter meter, const juce::Font& font,
                        const LedMeterChannel channels[2]);
} // namespace qn01
