#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace qn01
{
// Geometry and lamp colours of a thumb switch. Lengths are in style units of 3.5 pixels.
struct ThumbSwitchStyle
{
    static constexpr float pixelsPerUnit = 3.5f;

    float leverWidth = 14.0f; // also sets the plate width
    float leverHeight = 3.1f; // the lever travels by its own height
    float leverCorner = 0.9f;
    float leverBevel = 0.6f;   // lit top bevel and dark side shading
    float leverLift = 0.1f;    // added to shadowDepth for the lever's shadow offset
    float plateMargin = 0.75f; // plate around the lever's travel
    float shadowDepth = 0.6f;  // the plate's inner top shadow
    float gripDepth = 0.3f;    // grip groove shadow offset; no grip when 0 or less
    float gripHeight = 0.7f;
    float gripWidth = 0.7f;  // fraction of the lever width
    float lampWidth = 0.95f; // fraction of the lever width
    float lampHeight = 0.7f;
    // The lamp in the plate's lower half glows when the lever is up, the one in the upper
    // half when it is down. A transparent colour makes a lamp that never glows.
    juce::Colour upLampColour { 0xff42b9ff };
    juce::Colour downLampColour { 0xffff3b3b };

    // Plate size and corner in pixels.
    float plateWidth() const { return (leverWidth + 2.0f * plateMargin) * pixelsPerUnit; }
    float plateHeight() const { return (2.0f * leverHeight + 2.0f * plateMargin) * pixelsPerUnit; }
    float plateCorner() const { return (0.8f * plateMargin + leverCorner) * pixelsPerUnit; }
    // The plate's vertical centre in the switch: presses above it select up.
    float plateCentreY() const { return (plateMargin + leverHeight) * pixelsPerUnit + plateTop; }

    // Where the plate sits in the switch, below the upper label row.
    static constexpr float plateLeft = 2.0f;
    static constexpr float plateTop = 15.0f;
    static constexpr float labelRowHeight = 13.0f;
    static constexpr float labelGap = 2.0f;
};

// The size a switch of this style is laid out at in a faceplate: its plate 4 wider, and its
// two label rows (30) taller, each to whole pixels with halves to even (58 x 57 by default).
inline juce::Point<int> thumbSwitchSize(const ThumbSwitchStyle& style = {})
{
    return { static_cast<int>(std::nearbyint(style.plateWidth())) + 4,
             static_cast<int>(std::nearbyint(style.plateHeight() + 30.0f)) };
}
} // namespace qn01
