// The METER page's VU law and the areas its timer repaints, as pure functions.
#include "compressor/editor/QN01VuMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float halfSwing = 0.41887903f;

TEST(QN01VuMeter, GeometryFromTheScreenContent)
{
    const auto g = qn01::vu::makeGeometry();
    const struct
    {
        const char* name;
        float value, expected;
    } fields[] = {
        { "faceWidth", g.faceWidth, 280.8f }, { "faceX", g.faceX, 436.6f },
        { "faceY", g.faceY, 49.0f },          { "faceHeight", g.faceHeight, 74.0f },
        { "scaleLeft", g.scaleLeft, 448.6f }, { "scaleRight", g.scaleRight, 705.4f },
        { "pivotX", g.pivotX, 577.0f },       { "radius", g.radius, 315.683f },
        { "pivotY", g.pivotY, 390.683f },     { "halfSwing", g.halfSwing, halfSwing },
    };
    for (const auto& f : fields)
        EXPECT_NEAR(f.value, f.expected, 2.0e-3f) << f.name;
}

TEST(QN01VuMeter, NeedleAngleForLevelAndReference)
{
    const auto g = qn01::vu::makeGeometry();
    const float span = 2.0f * halfSwing / (std::pow(10.0f, 0.15f) - 0.1f);
    const float restAngle = (std::pow(10.0f, -22.0f / 20.0f) - 0.1f) * span - halfSwing; // -22 dB clamp
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float rmsDb; // -1000: silence (0)
        float reference;
        float angle;
    } cases[] = {
        { -1000.0f, -18.0f, restAngle },             // silence rests at the -22 dB clamp ...
        { -18.0f, -18.0f, 0.9f * span - halfSwing }, // the reference reads 0 VU
        { -38.0f, -18.0f, -halfSwing },              // -20 VU: left end of the scale
        { -15.0f, -18.0f, halfSwing },               // +3 VU: right end
        { -60.0f, -18.0f, restAngle },               // far below: the low clamp
        { 0.0f, -18.0f, halfSwing + 0.03f },         // far above: pinned past the end
        { -12.0f, -12.0f, 0.9f * span - halfSwing }, // another reference
        { nan, -18.0f, restAngle },                  // a NaN level rests
    };
    for (const auto& c : cases)
    {
        const float rms = c.rmsDb <= -1000.0f ? 0.0f : std::isnan(c.rmsDb) ? nan : std::pow(10.0f, c.rmsDb / 20.0f);
        EXPECT_NEAR(qn01::vu::needleAngle(g, rms, c.reference), c.angle, 1.0e-5f) << c.rmsDb << " " << c.reference;
    }
    // The rest lies a little beyond the scale's left end but short of the left stop.
    EXPECT_LT(restAngle, -halfSwing);
    EXPECT_GT(restAngle, -halfSwing - 0.03f);
}

TEST(QN01VuMeter, NeedleBoundsCoverTheNeedleOnTheFaceOnly)
{
    const auto g = qn01::vu::makeGeometry();
    const struct
    {
        float angle;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { 0.0f, { 575, 64, 6, 59 } },                 // straight up: tip at y 66, clipped at the face's bottom
        { halfSwing + 0.03f, { 575, 96, 143, 27 } },  // pinned right: the tip at (717.9, 98.2)
        { -halfSwing - 0.03f, { 436, 96, 145, 27 } }, // pinned left: the tip just off the face's left
        { 0.1f, { 575, 65, 38, 58 } },
        { 1.0f, {} }, // off the face: nothing to repaint
        { -1.0f, {} },
    };
    const auto face = qn01::vu::faceBounds(g);
    EXPECT_EQ(face, juce::Rectangle<int>(436, 49, 282, 74));
    for (const auto& c : cases)
    {
        const auto bounds = qn01::vu::needleBounds(g, c.angle);
        EXPECT_EQ(bounds, c.bounds) << c.angle << " " << bounds.toString();
        if (bounds.isEmpty())
            continue;
        EXPECT_TRUE(face.contains(bounds));
        // Every point of the needle on the face lies inside.
        for (float r = 0.0f; r <= g.radius + qn01::vu::needleTipBeyond; r += 1.0f)
        {
            const auto p = qn01::vu::pointAt(g, c.angle, r);
            if (face.toFloat().contains(p))
            {
                EXPECT_TRUE(bounds.toFloat().contains(p)) << c.angle << " " << p.toString();
            }
        }
    }
}

// The repaint box of the needle's stub on the face: inside needleBounds, and still holding
// every point of the needle the face shows with a pixel to spare for its anti-aliasing.
TEST(QN01VuMeter, NeedleFaceBoundsHoldTheStubOnTheFace)
{
    const auto g = qn01::vu::makeGeometry();
    const auto face = qn01::vu::faceBounds(g);
    for (float angle = -halfSwing - 0.05f; angle <= halfSwing + 0.05f; angle += 0.01f)
    {
        const auto bounds = qn01::vu::needleFaceBounds(g, angle);
        const auto whole = qn01::vu::needleBounds(g, angle);
        ASSERT_FALSE(bounds.isEmpty()) << angle;
        EXPECT_TRUE(whole.contains(bounds)) << angle;
        for (float r = 0.0f; r <= g.radius + qn01::vu::needleTipBeyond; r += 0.25f)
        {
            const auto p = qn01::vu::pointAt(g, angle, r);
            if (face.toFloat().contains(p))
            {
                const juce::Rectangle<float> pixels(p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f);
                EXPECT_TRUE(bounds.toFloat().contains(pixels.getIntersection(face.toFloat())))
                    << angle << " " << p.toString();
            }
        }
    }
    // Pinned right, the stub is a small box near the face's right end, not the 143 x 27 one.
    const auto pinned = qn01::vu::needleFaceBounds(g, halfSwing + 0.03f);
    EXPECT_LT(pinned.getWidth(), 30) << pinned.toString();
    EXPECT_TRUE(qn01::vu::needleFaceBounds(g, 1.0f).isEmpty());
    EXPECT_TRUE(qn01::vu::needleFaceBounds(g, std::numeric_limits<float>::quiet_NaN()).isEmpty());
}

TEST(QN01VuMeter, GainReductionBarAndNumberAreas)
{
    const auto g = qn01::vu::makeGeometry();
    EXPECT_EQ(qn01::vu::gainReductionBarBounds(g), juce::Rectangle<int>(447, 127, 198, 13));
    EXPECT_EQ(qn01::vu::gainReductionValueBounds(g), juce::Rectangle<int>(648, 120, 59, 26));
    // A change of lit segments repaints those between the two counts, in either direction.
    const auto bar = qn01::vu::gainReductionBarBounds(g);
    EXPECT_EQ(qn01::vu::gainReductionSegmentsBounds(g, 0, 30), bar);
    EXPECT_TRUE(qn01::vu::gainReductionSegmentsBounds(g, 7, 7).isEmpty());
    EXPECT_EQ(qn01::vu::gainReductionSegmentsBounds(g, 12, 9), qn01::vu::gainReductionSegmentsBounds(g, 9, 12));
    EXPECT_EQ(qn01::vu::gainReductionSegmentsBounds(g, -1, 40), bar); // counts clamped to the bar
    for (const auto& [from, to] : { std::pair { 0, 1 }, { 9, 12 }, { 29, 30 } })
    {
        const auto area = qn01::vu::gainReductionSegmentsBounds(g, from, to);
        for (int i = 0; i < 30; ++i)
        {
            const auto segment = qn01::vu::gainReductionSegment(g, i);
            const bool changed = i >= from && i < to;
            // Changed segments lie inside with their anti-aliased edges; the others stay outside
            // except for a sliver of a neighbour.
            if (changed)
                EXPECT_TRUE(area.toFloat().contains(segment.expanded(0.5f))) << from << " " << to << " " << i;
            else
                EXPECT_LT(area.toFloat().getIntersection(segment).getWidth(), 1.0f) << from << " " << to << " " << i;
        }
    }
    // The law's ends at the scale's ends, and the point helper on the arc.
    EXPECT_NEAR(qn01::vu::angleForDb(g, -20.0f), -halfSwing, 1.0e-6f);
    EXPECT_NEAR(qn01::vu::angleForDb(g, 3.0f), halfSwing, 1.0e-5f);
    EXPECT_NEAR(qn01::vu::pointAt(g, -halfSwing, g.radius).x, g.scaleLeft, 1.0e-3f);
    EXPECT_NEAR(qn01::vu::pointAt(g, 0.0f, g.radius).y, g.faceY + 26.0f, 1.0e-3f);
}
} // namespace
