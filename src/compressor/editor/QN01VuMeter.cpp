/*
 * Computes the METER page's VU meter as pure geometry. makeGeometry lays the face and the needle's
 * circle into the screen's content area, the angle functions turn an RMS level into a needle
 * angle, and the bounds functions give the pixel boxes to repaint when the needle or the bar
 * moves. Painter and timer agree on positions only while both use a VuGeometry from makeGeometry.
 */
#include "compressor/editor/QN01VuMeter.h"

#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace qn01::vu
{
namespace
{
constexpr float halfSwingRadians = 0.41887903f; // 24 degrees either side of straight up
constexpr float needleOvershoot = 0.03f;        // the needle pins this far past the scale ends
constexpr float floorDb = -100.0f;
constexpr float lowestShownDb = -22.0f;
constexpr float highestShownDb = 3.6f;
constexpr float scaleBottomAmplitude = 0.1f; // -20 dB at the left end of the scale
} // namespace

VuGeometry makeGeometry()
{
    const auto c = ScreenLayout::content.toFloat();
    VuGeometry g {};
    g.faceWidth = 0.9f * c.getWidth();
    g.faceX = c.getX() + (c.getWidth() - g.faceWidth) * 0.5f;
    g.faceY = c.getY() + 16.0f;
    g.faceHeight = 74.0f;
    g.halfSwing = halfSwingRadians;
    g.scaleLeft = g.faceX + 12.0f;
    g.scaleRight = g.faceX + g.faceWidth - 12.0f;
    g.pivotX = g.faceX + g.faceWidth * 0.5f;
    // The chord from scaleLeft to scaleRight subtends ±halfSwing at the pivot, so the radius is
    // half the chord over sin(halfSwing). A 300-unit chord gives 150 / sin 24° ≈ 369.
    g.radius = (g.scaleRight - g.scaleLeft) * 0.5f / std::sin(g.halfSwing);
    // The top of the scale arc sits 26 below the face's top edge. The pivot lies a radius below
    // that, beneath the face whenever the radius exceeds 48.
    g.pivotY = c.getY() + 16.0f + 26.0f + g.radius;
    return g;
}

float angleForDb(const VuGeometry& g, float db)
{
    const float h = g.halfSwing;
    // top is the amplitude of +3 dB, 10^(3/20) ≈ 1.4125. For 0 dB the law gives (1 −
    // 0.1)·2h/(1.4125 − 0.1) − h ≈ 0.371h ≈ 0.156 rad right of centre.
    const float top = std::pow(10.0f, 0.15f);
    return (std::pow(10.0f, db / 20.0f) - scaleBottomAmplitude) * 2.0f * h / (top - scaleBottomAmplitude) - h;
}

float needleAngle(const VuGeometry& g, float rms, float referenceDb)
{
    // A zero, negative or NaN rms fails the rms > 0 test and reads as floorDb, so log10 never sees
    // a value of zero or below.
    float db = rms > 0.0f ? std::max(20.0f * std::log10(rms), floorDb) : floorDb;
    // Example: rms 0.5 is −6.02 dBFS. Against a −18 dBFS reference that is +11.98, clamped to
    // +3.6, whose angle ≈ 0.48 rad is then held at h + 0.03 ≈ 0.449.
    db = std::clamp(db - referenceDb, lowestShownDb, highestShownDb);
    // std::clamp passes a NaN through unchanged, because every comparison with it is false, so the
    // NaN is caught after the clamp.
    if (std::isnan(db)) // a NaN reference: the needle rests
        db = lowestShownDb;
    const float h = g.halfSwing;
    return std::clamp(angleForDb(g, db), -h - needleOvershoot, h + needleOvershoot);
}

juce::Point<float> pointAt(const VuGeometry& g, float angle, float radius)
{
    // The sine and cosine subtraction make angle 0 point straight up, because screen y grows
    // downwards.
    return { g.pivotX + radius * std::sin(angle), g.pivotY - radius * std::cos(angle) };
}

juce::Rectangle<int> faceBounds(const VuGeometry& g)
{
    return juce::Rectangle<int>::leftTopRightBottom(
        static_cast<int>(std::floor(g.faceX)), static_cast<int>(std::floor(g.faceY)),
        static_cast<int>(std::ceil(g.faceX + g.faceWidth)), static_cast<int>(std::ceil(g.faceY + g.faceHeight)));
}

namespace
{
// The box x0..x1, y0..y1 on the face grown by the needle's width and its shadow's offset.
juce::Rectangle<int> grownNeedleBox(const VuGeometry& g, float x0, float x1, float y0, float y1)
{
    // The box grows by 2 on the left and 3.3 on the right, and by 2 above and 4.4 below.
    const juce::Rectangle<float> grown(x0 - 2.0f, y0 - 2.0f, std::max(x1 - x0 + 1.3f, 0.0f) + 4.0f,
                                       std::max(y1 - y0 + 2.4f, 0.0f) + 4.0f);
    const auto clipped = grown.getSmallestIntegerContainer().getIntersection(faceBounds(g));
    return clipped.isEmpty() ? juce::Rectangle<int>() : clipped;
}
} // namespace

juce::Rectangle<int> needleBounds(const VuGeometry& g, float angle)
{
    const auto tip = pointAt(g, angle, g.radius + needleTipBeyond);

    const float x0 = std::max(std::min(tip.x, g.pivotX), g.faceX);
    const float x1 = std::min(std::min(tip.x, g.pivotX) + std::abs(g.pivotX - tip.x), g.faceX + g.faceWidth);
    const float y0 = std::max(std::min(tip.y, g.pivotY), g.faceY);
    const float y1 = std::min(std::min(tip.y, g.pivotY) + std::abs(g.pivotY - tip.y), g.faceY + g.faceHeight);
    // The negated >= also returns empty when an angle of NaN has made a coordinate NaN.
    if (! (x1 - x0 >= 0.0f) || ! (y1 - y0 >= 0.0f))
        return {};
    return grownNeedleBox(g, x0, x1, y0, y1);
}

juce::Rectangle<int> needleFaceBounds(const VuGeometry& g, float angle)
{
    // The line from the pivot to the tip, cut to the face (Liang-Barsky): the part between
    // t0 and t1 of it lies on the face.
    const juce::Point<float> pivot { g.pivotX, g.pivotY };
    const auto d = pointAt(g, angle, g.radius + needleTipBeyond) - pivot;
    if (! std::isfinite(d.x) || ! std::isfinite(d.y)) // a NaN angle: no needle to repaint
        return {};
    float t0 = 0.0f, t1 = 1.0f;
    // One Liang–Barsky step per face edge. A zero p means the line runs parallel to that edge and
    // survives only if the pivot is inside it. A negative p raises the entry t0, and a positive p
    // lowers the exit t1.
    const auto cut = [&](float p, float q) {
        if (p == 0.0f)
            return q >= 0.0f;
        const float t = q / p;
        if (p < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return true;
    };
    const bool onFace = cut(-d.x, pivot.x - g.faceX) && cut(d.x, g.faceX + g.faceWidth - pivot.x)
                        && cut(-d.y, pivot.y - g.faceY) && cut(d.y, g.faceY + g.faceHeight - pivot.y);
    // t0 above t1 means the segment crosses no part of the face.
    if (! onFace || ! (t0 <= t1))
        return {};
    const auto a = pivot + d * t0, b = pivot + d * t1;
    return grownNeedleBox(g, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y))
        .getIntersection(needleBounds(g, angle));
}

juce::Rectangle<int> gainReductionBarBounds(const VuGeometry& g)
{
    // The box holds the 11-high segments with a unit of margin, from scaleLeft to the 6-unit gap
    // before the number.
    return juce::Rectangle<float>(g.scaleLeft - 1.0f, g.faceY + g.faceHeight + 5.0f - 1.0f,
                                  std::max(g.scaleRight - g.scaleLeft - gainReductionValueWidth - 6.0f + 2.0f, 0.0f),
                                  13.0f)
        .getSmallestIntegerContainer();
}

juce::Rectangle<float> gainReductionSegment(const VuGeometry& g, int index)
{
    const float y0 = g.faceY + g.faceHeight + 5.0f;
    // Thirty segments and their 29 gaps of 1.5 (43.5 in all) fill the span less the 56-wide number
    // and its 6 gap. The last segment therefore ends at the bar's inner right edge.
    const float segmentWidth = (g.scaleRight - g.scaleLeft - 56.0f - 6.0f - 43.5f) / gainReductionSegments;
    const float pitch = segmentWidth + 1.5f;
    return { g.scaleLeft + static_cast<float>(index) * pitch, y0, segmentWidth, 11.0f };
}

juce::Rectangle<int> gainReductionSegmentsBounds(const VuGeometry& g, int fromCount, int toCount)
{
    // Both counts are clamped to 0..30 and ordered, so a change from 5 to 8 and one from 8 to 5
    // both repaint segments 5, 6 and 7.
    const int first = std::clamp(std::min(fromCount, toCount), 0, gainReductionSegments);
    const int end = std::clamp(std::max(fromCount, toCount), 0, gainReductionSegments);
    if (first >= end)
        return {};
    // The same margin of a unit on every side as the whole bar's area.
    return gainReductionSegment(g, first)
        .getUnion(gainReductionSegment(g, end - 1))
        .expanded(1.0f)
        .getSmallestIntegerContainer()
        .getIntersection(gainReductionBarBounds(g));
}

juce::Rectangle<int> gainReductionValueBounds(const VuGeometry& g)
{
    // The number's box starts one unit left of its area and reaches 8 above the bar's top.
    return juce::Rectangle<float>(g.scaleRight - gainReductionValueWidth - 1.0f,
                                  g.faceY + g.faceHeight + 5.0f - 7.0f - 1.0f, 58.0f, 26.0f)
        .getSmallestIntegerContainer();
}
} // namespace qn01::vu
