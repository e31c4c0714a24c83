// Geometry of the METER page: the VU face, the needle's law and the areas the timer repaints.
#include "compressor/editor/QN01Editor.h"

#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float halfSwingRadians = 0.41887903f; // 24 degrees either side of straight up
constexpr float needleOvershoot = 0.03f;        // the needle pins this far past the scale ends
constexpr float floorDb = -100.0f;
constexpr float lowestShownDb = -22.0f;
constexpr float highestShownDb = 3.6f;
constexpr float scaleBottomAmplitude = 0.1f; // -20 dB at the left end of the scale
constexpr float needleTipBeyond = 9.0f;      // the needle reaches past the scale arc
constexpr float grValueWidth = 56.0f;

juce::Rectangle<int> enclosing(juce::Rectangle<float> r)
{
    return r.getSmallestIntegerContainer();
}
} // namespace

VuGeometry QN01Editor::getVuGeometry()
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
    g.radius = (g.scaleRight - g.scaleLeft) * 0.5f / std::sin(g.halfSwing);
    g.pivotY = c.getY() + 16.0f + 26.0f + g.radius;
    return g;
}

float QN01Editor::getVuNeedleAngle() const
{
    const float h = halfSwingRadians;
    float db = vuRms > 0.0f ? std::max(20.0f * std::log10(vuRms), floorDb) : floorDb;
    db = std::clamp(db - processor.vuReference.load(), lowestShownDb, highestShownDb);
    const float top = std::pow(10.0f, 0.15f);
    const float angle = (std::pow(10.0f, db / 20.0f) - scaleBottomAmplitude) * 2.0f * h / (top - scaleBottomAmplitude) - h;
    return std::clamp(angle, -h - needleOvershoot, h + needleOvershoot);
}

juce::Rectangle<int> QN01Editor::getVuNeedleBounds(float angle)
{
    const auto g = getVuGeometry();
    const float tipX = g.pivotX + std::sin(angle) * (g.radius + needleTipBeyond);
    const float tipY = g.pivotY - std::cos(angle) * (g.radius + needleTipBeyond);

    const float x0 = std::max(std::min(tipX, g.pivotX), g.faceX);
    const float x1 = std::min(std::min(tipX, g.pivotX) + std::abs(g.pivotX - tipX), g.faceX + g.faceWidth);
    const float y0 = std::max(std::min(tipY, g.pivotY), g.faceY);
    const float y1 = std::min(std::min(tipY, g.pivotY) + std::abs(g.pivotY - tipY), g.faceY + g.faceHeight);
    if (x1 - x0 < 0.0f || y1 - y0 < 0.0f)
        return {};

    // Room for the needle's width and its shadow's offset.
    const juce::Rectangle<float> grown(x0 - 2.0f, y0 - 2.0f, std::max(x1 - x0 + 1.3f, 0.0f) + 4.0f,
                                       std::max(y1 - y0 + 2.4f, 0.0f) + 4.0f);
    const auto face = juce::Rectangle<int>::leftTopRightBottom(
        static_cast<int>(std::floor(g.faceX)), static_cast<int>(std::floor(g.faceY)),
        static_cast<int>(std::ceil(g.faceX + g.faceWidth)), static_cast<int>(std::ceil(g.faceY + g.faceHeight)));
    const auto clipped = enclosing(grown).getIntersection(face);
    return clipped.isEmpty() ? juce::Rectangle<int>() : clipped;
}

juce::Rectangle<int> QN01Editor::getGrBarBounds()
{
    const auto g = getVuGeometry();
    return enclosing({ g.scaleLeft - 1.0f, g.faceY + g.faceHeight + 5.0f - 1.0f,
                       std::max(g.scaleRight - g.scaleLeft - grValueWidth - 6.0f + 2.0f, 0.0f), 13.0f });
}

juce::Rectangle<int> QN01Editor::getGrValueBounds()
{
    const auto g = getVuGeometry();
    return enclosing({ g.scaleRight - grValueWidth - 1.0f, g.faceY + g.faceHeight + 5.0f - 7.0f - 1.0f, 58.0f, 26.0f });
}
