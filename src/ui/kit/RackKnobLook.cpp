// The rotary knobs of RackLookAndFeel and the knob resources every look-and-feel shares.
#include "ui/kit/RackLookAndFeel.h"

#include "ui/kit/RackPalette.h"
#include "ui/knobs/BodyCache.h"
#include "ui/knobs/FrameBank.h"
#include "ui/knobs/GainRasterFile.h"
#include "ui/knobs/RotaryKnobDrawing.h"

#include <cmath>

namespace
{
// The gain knob is always drawn 43 x 43 units at this scale from the slider's top-left.
constexpr float gainKnobScale = 1.38f;
constexpr int gainKnobUnits = 43;

// The body keeps this many pixels clear around it for the ticks.
constexpr float tickClearance = 7.0f;
// Plain knobs set their ticks in closer than the body radius.
constexpr float plainTickRadius = 0.86f;
// Tick marks: count (0 .. 20 over the travel), inner and outer offsets from the tick radius.
constexpr int tickIntervals = 20;
constexpr float tickInner = 5.2f;
constexpr float tickOuter = 7.2f;
constexpr float tickThickness = 0.8f;
constexpr float tickAlpha = 0.55f;

// Component properties the editors set on their knobs.
const juce::Identifier gainKnobProperty { "qnGainKnob" }; // drawn from the gain frames
const juce::Identifier primaryProperty { "qnPrimary" };   // fluted body, full-radius ticks

bool hasProperty(const juce::Slider& slider, const juce::Identifier& name)
{
    return static_cast<bool>(slider.getProperties()[name]);
}
} // namespace

bool RackLookAndFeel::isGainKnob(const juce::Slider& slider)
{
    return hasProperty(slider, gainKnobProperty);
}

bool RackLookAndFeel::isPrimaryKnob(const juce::Slider& slider)
{
    return hasProperty(slider, primaryProperty);
}

std::shared_ptr<ovrane::knob::FrameBank> RackLookAndFeel::sharedFrameBank()
{
    // Made by the first look-and-feel of the module and kept until the module is unloaded.
    // Its raster is read (or traced when no file exists yet) on other threads while the
    // editor builds and paints the rest; the first gain-knob frame waits for it.
    static const std::shared_ptr<ovrane::knob::FrameBank> bank =
        ovrane::knob::FrameBank::create(qn01::knob::loadGainRasterInBackground());
    return bank;
}

void RackLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (isGainKnob(slider))
    {
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(
            juce::AffineTransform::scale(gainKnobScale).translated(static_cast<float>(x), static_cast<float>(y)));
        qn01::knob::drawGainKnob(*frameBank, g, 0, 0, gainKnobUnits, gainKnobUnits, sliderPos, rotaryStartAngle,
                                 rotaryEndAngle);
        return;
    }

    const juce::Point<float> centre(static_cast<float>(x) + static_cast<float>(width) * 0.5f,
                                    static_cast<float>(y) + static_cast<float>(height) * 0.5f);
    const float radius = static_cast<float>(std::min(width, height)) * 0.5f - tickClearance;
    const bool primary = isPrimaryKnob(slider);
    const float tickRadius = primary ? radius : radius * plainTickRadius;

    g.setColour(RackPalette::engraving.withAlpha(tickAlpha));
    for (int i = 0; i <= tickIntervals; ++i)
    {
        const float a = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * static_cast<float>(i) / tickIntervals;
        const float s = std::sin(a);
        const float c = std::cos(a);
        g.drawLine(centre.x + (tickRadius + tickInner) * s, centre.y - (tickRadius + tickInner) * c,
                   centre.x + (tickRadius + tickOuter) * s, centre.y - (tickRadius + tickOuter) * c, tickThickness);
    }

    qn01::knob::drawBodyKnob(bodyCache->get(), g, centre, radius,
                             primary ? qn01::knob::flutedBodyStyle : qn01::knob::plainBodyStyle, sliderPos,
                             rotaryStartAngle, rotaryEndAngle);
}
