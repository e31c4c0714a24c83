// The selector's look: scale arc, ticks and engraved labels, and the cached knob image.
#include "ui/controls/RotarySelector.h"

#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackPalette.h"

#include <cmath>

namespace qn01
{
namespace
{
constexpr float labelFontHeight = 7.8f;
constexpr float arcOutset = 5.0f;
constexpr float arcWidth = 0.55f, arcAlpha = 0.35f;
constexpr float tickInner = 2.0f, tickWidth = 1.1f, tickAlpha = 0.8f;
constexpr float labelAlpha = 0.88f;
// The knob is rendered at six times its radius in physical pixels (about 2.8 times its drawn
// size), which antialiases it when drawn.
constexpr float renderPixelsPerRadius = 6.0f;

// Degrees run clockwise from straight up. Sine moves right and cosine moves up because screen y
// grows downward: 90 degrees at distance 10 from (0, 0) gives (10, 0).
juce::Point<float> alongAngle(juce::Point<float> centre, float degrees, float distance)
{
    const auto a = juce::degreesToRadians(degrees);
    return { centre.x + std::sin(a) * distance, centre.y - std::cos(a) * distance };
}
} // namespace

void RotarySelector::drawScale(juce::Graphics& g, const Geometry& geo) const
{
    const auto c = geo.centre();
    // The arc spans from straight up to position 3's angle. The min/max keep start before end, so
    // a negative sweep (positions running anticlockwise) still draws.
    const float sweep = juce::degreesToRadians(geo.positionDegrees(3));
    juce::Path arc;
    arc.addCentredArc(c.x, c.y, radius + arcOutset, radius + arcOutset, 0.0f, std::min(0.0f, sweep),
                      std::max(0.0f, sweep), true);
    g.setColour(RackPalette::engraving.withAlpha(arcAlpha));
    g.strokePath(arc, juce::PathStrokeType(arcWidth));

    g.setColour(RackPalette::engraving.withAlpha(tickAlpha));
    // One tick per position 0..3, from just outside the knob radius out to the arc's radius, so
    // every tick touches the arc.
    for (int i = 0; i < 4; ++i)
    {
        const auto degrees = geo.positionDegrees(i);
        g.drawLine({ alongAngle(c, degrees, radius + tickInner), alongAngle(c, degrees, radius + arcOutset) },
                   tickWidth);
    }

    g.setFont(mediumFont(labelFontHeight));
    g.setColour(RackPalette::engraving.withAlpha(labelAlpha));
    for (int i = 0; i < 4; ++i)
    {
        // Position 0's label is bottom-justified in its box. The other three are justified to one
        // side, which flips when the selector is mirrored.
        const auto justification = i == 0     ? juce::Justification::centredBottom
                                   : mirrored ? juce::Justification::centredRight
                                              : juce::Justification::centredLeft;
        g.drawText(labels[static_cast<std::size_t>(i)], geo.labelBox(i), justification, true);
    }
}

void RotarySelector::drawKnob(juce::Graphics& g, const Geometry& geo)
{
    // The image is sized in physical pixels so it stays sharp on high-density displays, and is
    // never under 1 pixel. Example: scale 2 and radius 20 give 2 * 20 * 6 = 240 pixels.
    const float physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pixelSize = std::max(1, juce::roundToInt(physicalScale * radius * renderPixelsPerRadius));
    const double value = getValue();
    // The value is rounded and clamped to 0..3, so out-of-range values reuse the end slots of the
    // per-position cache.
    const int position = juce::jlimit(0, 3, juce::roundToInt(value));

    // A new image is picked only when there is none, the physical size changed, or the value
    // differs from the one last drawn.
    if (knobImage.isNull() || knobImage.getWidth() != pixelSize || knobImageValue != value)
    {
        // Cached images are only valid at the size they were rendered at, so a size change empties
        // every slot.
        if (knobImageSize != pixelSize)
        {
            knobImages = {};
            knobImageSize = pixelSize;
        }
        auto& kept = knobImages[static_cast<std::size_t>(position)];
        if (kept.isNull())
        {
            // The pointer angle is value times position 1's angle, rounded to whole degrees. With
            // position 1 at 30 degrees, value 2 gives 60. knobRenders counts real renders, not
            // cache hits.
            kept = renderKnobImage(pixelSize, static_cast<float>(juce::roundToInt(value * geo.positionDegrees(1))));
            ++knobRenders;
        }
        knobImage = kept;
        knobImageValue = value;
    }

    const float side = geo.knobSide();
    const auto c = geo.centre();
    // The image holds more pixels than the drawn square, so high-quality resampling is needed when
    // it is scaled down.
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.setOpacity(1.0f);
    g.drawImage(knobImage, juce::Rectangle<float>(side, side).withCentre(c), juce::RectanglePlacement::stretchToFit);
}
} // namespace qn01
