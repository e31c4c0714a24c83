#pragma once

// The VU meter of the METER page as pure functions of the screen layout: the face, the
// level-to-angle law of the needle, and the areas the needle and the gain-reduction bar cover.
// The editor's timer uses the areas to repaint only what moved; its painter draws with them.
#include <juce_graphics/juce_graphics.h>

// The VU face of the METER page and the needle's arc, in faceplate coordinates.
struct VuGeometry
{
    float faceWidth;
    float faceX;
    float faceY;
    float faceHeight;
    float halfSwing;
    float scaleLeft;
    float scaleRight;
    float pivotX;
    float radius;
    float pivotY;
};

namespace qn01::vu
{
// The face laid into the screen's content rectangle.
VuGeometry makeGeometry();

// The scale's law without clamping: -20 dB at -halfSwing, +3 dB at +halfSwing, linear in amplitude.
float angleForDb(const VuGeometry& g, float db);

// The needle's angle for an RMS level (linear) and the level (dBFS) that reads 0 VU: levels
// clamp to -22..+3.6 dB about the reference, the angle to 0.03 rad beyond either scale end.
float needleAngle(const VuGeometry& g, float rms, float referenceDb);

// The point at angle (0 straight up, positive to the right) and radius from the pivot.
juce::Point<float> pointAt(const VuGeometry& g, float angle, float radius);

// The part of the face the needle at angle covers, with its width and shadow; empty when the
// needle misses the face.
juce::Rectangle<int> needleBounds(const VuGeometry& g, float angle);

// The same for the part of the needle that lies on the face (its line cut at the face's
// edges), within needleBounds and often far smaller: the pivot sits below the face, so the
// line from it to the tip spans a box much wider than the stub the face shows.
juce::Rectangle<int> needleFaceBounds(const VuGeometry& g, float angle);

// The gain-reduction bar under the face and its number.
juce::Rectangle<int> gainReductionBarBounds(const VuGeometry& g);
juce::Rectangle<int> gainReductionValueBounds(const VuGeometry& g);

// The bar's segment index (0 on the left, 1 dB each), as drawn.
juce::Rectangle<float> gainReductionSegment(const VuGeometry& g, int index);
// What a change of the lit segments from one count to another repaints: the segments between
// them, grown as the whole bar's area is. Empty when the counts are equal.
juce::Rectangle<int> gainReductionSegmentsBounds(const VuGeometry& g, int fromCount, int toCount);

// The face rectangle rounded outwards to whole pixels (the needle's clip).
juce::Rectangle<int> faceBounds(const VuGeometry& g);

constexpr float needleTipBeyond = 9.0f; // the needle reaches past the scale arc
constexpr float gainReductionValueWidth = 56.0f;
constexpr int gainReductionSegments = 30;
} // namespace qn01::vu
