#include "ui/faceplate/KnobBeds.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/RecentImages.h"
#include "ui/kit/RackLookAndFeel.h"

#include <array>
#include <cmath>

namespace qn01
{
namespace
{
// The gain knob's frames are drawn 59.34 units square from its area's top-left.
const juce::Point<float> gainKnobCentreOffset { 29.67f, 29.67f };
constexpr float gainKnobRadius = 24.426f;
constexpr float tickClearance = 7.0f; // the body keeps this much room for its ticks

// Message thread only: the faceplates render there.
knob::ShadowCache& moduleShadows()
{
    static knob::ShadowCache shadows;
    return shadows;
}

// A shadow resampled for a bed: kind, image size, pixel size (1/64 px), offset within a pixel
// (1/256 px).
using ResampledKey = std::array<int, 6>;
// Room for every bed of both faceplates at a few scales.
RecentImages<ResampledKey>& moduleResampledShadows()
{
    static RecentImages<ResampledKey> resampled(64);
    return resampled;
}
} // namespace

KnobBed knobBedOf(juce::Slider& knob)
{
    const auto area = knob.getLookAndFeel().getSliderLayout(knob).sliderBounds.toFloat() + knob.getPosition().toFloat();
    if (RackLookAndFeel::isGainKnob(knob))
        return { area.getTopLeft() + gainKnobCentreOffset, gainKnobRadius, knob::gainKnobShadow, true };
    const auto radius = std::min(area.getWidth(), area.getHeight()) / 2.0f - tickClearance;
    if (RackLookAndFeel::isPrimaryKnob(knob))
        return { area.getCentre(), radius, knob::flutedKnobShadow, true };
    return { area.getCentre(), radius, knob::plainKnobShadow, false };
}

void drawKnobBed(juce::Graphics& g, knob::ShadowCache& shadows, const KnobBed& bed)
{
    if (bed.collar)
        drawKnobCollar(g, bed.centre, bed.radius);
    knob::drawKnobShadow(shadows, g, bed.centre, bed.radius, bed.shadowKind);
}

void drawKnobBed(juce::Graphics& g, const KnobBed& bed, const juce::AffineTransform& toPixels)
{
    if (bed.collar)
        drawKnobCollar(g, bed.centre, bed.radius);

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& image = knob::knobShadowImage(moduleShadows(), bed.radius, bed.shadowKind, scale);
    const auto area = knob::knobShadowArea(bed.centre, bed.radius).transformedBy(toPixels);
    const juce::Point<float> whole(std::floor(area.getX()), std::floor(area.getY()));
    const auto offset = area.getPosition() - whole;
    const ResampledKey key { bed.shadowKind,
                             image.getWidth(),
                             juce::roundToInt(area.getWidth() * 64.0f),
                             juce::roundToInt(area.getHeight() * 64.0f),
                             juce::roundToInt(offset.x * 256.0f),
                             juce::roundToInt(offset.y * 256.0f) };
    const auto& resampled = moduleResampledShadows().get(key, [&] {
        juce::Image made(juce::Image::ARGB, static_cast<int>(std::ceil(offset.x + area.getWidth())) + 1,
                         static_cast<int>(std::ceil(offset.y + area.getHeight())) + 1, true);
        juce::Graphics r(made);
        r.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        r.drawImage(image, area.withPosition(offset), juce::RectanglePlacement::stretchToFit, false);
        return made;
    });
    // Drawn with the graphics' opacity, as the direct drawing is.
    g.drawImageTransformed(resampled, juce::AffineTransform::translation(whole).followedBy(toPixels.inverted()));
}
} // namespace qn01
