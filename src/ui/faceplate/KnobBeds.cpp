#include "ui/faceplate/KnobBeds.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/kit/RackLookAndFeel.h"

namespace qn01
{
namespace
{
// The gain knob's frames are drawn 59.34 units square from its area's top-left.
const juce::Point<float> gainKnobCentreOffset { 29.67f, 29.67f };
constexpr float gainKnobRadius = 24.426f;
constexpr float tickClearance = 7.0f; // the body keeps this much room for its ticks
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
} // namespace qn01
