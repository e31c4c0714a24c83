/*
 * Draws a vertical input-trim fader and binds it to a parameter. The Appearance layout lays JUCE's
 * drag rectangle over the painted slot. paint works in design units scaled by designScale, and
 * valueToDesignY places both the zero tick and the cap, so the drawing and the value share one
 * mapping. getTextFromValue drops a unit that would otherwise appear twice. The destructor undoes
 * the attachment and the look-and-feel before the members go.
 */
#include "ui/controls/InputTrimControl.h"

#include <algorithm>

namespace qn01
{
namespace
{
// Component-pixel rectangle JUCE's linear-vertical drag maps onto: the drawn slot travel
// (18 .. 63 design units at scale 1.2), so the cap follows the mouse.
const juce::Rectangle<int> dragArea { 0, 22, 28, 54 };

// Shift-drag: velocity mode for fine adjustment.
constexpr double fineSensitivity = 0.15;
constexpr int fineThreshold = 1;

const juce::Colour captionInk { 0xff30383c };
const juce::Colour slotTopColour { 0xff050606 };
const juce::Colour slotBottomColour { 0xff17191a };
const juce::Colour grooveColour { 0xff26292a };
const juce::Colour indicatorColour { 0xffeef0ee };

// Cap size in design units and the heights of its three bands.
constexpr float capWidth = 14.0f;
constexpr float capHeight = 17.0f;
// The bands fill the cap exactly: 4.6 + 7.8 + 4.6 = 17.
constexpr float capEdgeBand = 4.6f;
constexpr float capMiddleBand = 7.8f;

// The gradient points share x 0, so the shading varies only down the band's height.
void fillVerticalBand(juce::Graphics& g, juce::Rectangle<float> band, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill(juce::ColourGradient(top, 0.0f, band.getY(), bottom, 0.0f, band.getBottom(), false));
    g.fillRect(band);
}
} // namespace

// Only sliderBounds is set; with no text box, the rest of the layout stays empty.
juce::Slider::SliderLayout InputTrimControl::Appearance::getSliderLayout(juce::Slider&)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = dragArea;
    return layout;
}

InputTrimControl::InputTrimControl(juce::AudioProcessorValueTreeState& state, juce::Font font,
                                   const juce::String& parameterId, const juce::String& tooltip)
    : captionFont(std::move(font))
{
    // The look-and-feel is set first, so the layout above governs the drag as soon as the style is
    // set.
    setLookAndFeel(&appearance);
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // A press on the slot does not jump the value; dragging moves it from where it was.
    setSliderSnapsToMousePosition(false);
    // Double-click or Alt-click returns the trim to 0 dB.
    setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
    // Fine velocity mode applies only while Shift is held.
    setVelocityModeParameters(fineSensitivity, fineThreshold, 0.0, true, juce::ModifierKeys::shiftModifier);
    setName("Input trim");
    setTitle("Input trim");
    setTextValueSuffix(" dB");
    setWantsKeyboardFocus(true);
    setPopupMenuEnabled(false);
    setTooltip(tooltip);
    // The attachment is made last, so the parameter binds to a slider that is already fully
    // configured.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterId, *this);
}

InputTrimControl::~InputTrimControl()
{
    // The attachment goes first, so no parameter callback reaches a half-destroyed control.
    attachment.reset();
    // The appearance member outlives the destructor body, so the slider is detached from it here,
    // before it is destroyed.
    setLookAndFeel(nullptr);
}

// With suffix " dB" and base text "-3.0 dB dB", dropping three characters leaves "-3.0 dB". That
// ends in "dB", so it is returned. A base text of "-3.0 dB" would leave "-3.0", so the text is
// kept whole. An empty suffix returns the text unchanged.
juce::String InputTrimControl::getTextFromValue(double value)
{
    const auto text = juce::Slider::getTextFromValue(value);
    const auto suffix = getTextValueSuffix();
    const auto unit = suffix.trim();
    if (unit.isEmpty())
        return text;

    const auto bare = text.dropLastCharacters(suffix.length());
    return bare.trimEnd().endsWith(unit) ? bare : text;
}

// The mapping is linear from slotBottom at the range start to slotTop at the range end. Over a
// -12..12 range, 0 gives 63 - 0.5 * 45 = 40.5. The span is floored at 1 so an empty range cannot
// divide by zero. Values are not clamped.
float InputTrimControl::valueToDesignY(double value) const
{
    const auto range = getRange();
    const auto span = std::max(static_cast<float>(range.getLength()), 1.0f);
    return slotBottom - static_cast<float>(value - range.getStart()) / span * (slotBottom - slotTop);
}

void InputTrimControl::paint(juce::Graphics& g)
{
    // The transform comes first, so every coordinate below is in design units.
    g.addTransform(juce::AffineTransform::scale(designScale));

    // Zero tick beside the slot.
    const float zeroY = valueToDesignY(0.0);
    g.setColour(captionInk);
    g.drawLine(18.0f, zeroY, 20.0f, zeroY, 0.6f);

    // The track is drawn before the cap, so the cap covers it.
    drawTrack(g, slotCentreX, slotTop, slotBottom);
    drawCap(g, slotCentreX, valueToDesignY(getValue()));

    g.setColour(captionInk);
    g.setFont(captionFont.withHeight(6.5f));
    g.drawText("dB", juce::Rectangle<float>(2.0f, 2.0f, 19.0f, 8.0f), juce::Justification::centred, true);
}

void InputTrimControl::drawTrack(juce::Graphics& g, float cx, float top, float bottom)
{
    constexpr float slotWidth = 5.2f;
    const float x = cx - slotWidth / 2.0f;
    const float y = top - 5.0f;
    // The slot extends 5 units past each end of the travel.
    const float h = bottom - top + 10.0f;

    // Halo around the slot.
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    // The halo is 0.9 wider than the slot on each side and nudged 0.3 down.
    g.fillRoundedRectangle(x - 0.9f, y - 0.9f + 0.3f, 7.0f, std::max(h + 1.8f, 0.0f), 3.4f);

    g.setGradientFill(juce::ColourGradient(slotTopColour, 0.0f, y, slotBottomColour, 0.0f, y + h, false));
    g.fillRoundedRectangle(x, y, slotWidth, h, 2.6f);

    // Shadow inside the slot's left wall.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), x, 0.0f,
                                           juce::Colours::transparentBlack, x + 2.2f, 0.0f, false));
    g.fillRoundedRectangle(x, y, slotWidth, h, 2.6f);

    // Light catching the slot's lower lip.
    g.setColour(juce::Colours::white.withAlpha(0.16f));
    g.drawLine(x + 1.2f, y + h + 0.35f, x + slotWidth - 1.2f, y + h + 0.35f, 0.4f);

    g.setColour(grooveColour);
    g.fillRoundedRectangle(cx - 0.45f, top - 1.0f, 0.9f, bottom - top + 2.0f, 0.45f);
}

void InputTrimControl::drawCap(juce::Graphics& g, float cx, float cy)
{
    const float left = cx - capWidth / 2.0f;
    const float top = cy - capHeight / 2.0f;

    // Soft and close shadows.
    g.setColour(juce::Colours::black.withAlpha(0.22f));
    // Both shadows sit below the cap and spread past it, the softer one further.
    g.fillRoundedRectangle(left + 0.7f - 0.9f, top + 3.0f - 0.9f, 15.8f, 18.8f, 2.2f);
    g.setColour(juce::Colours::black.withAlpha(0.42f));
    g.fillRoundedRectangle(left + 0.4f - 0.3f, top + 1.4f - 0.3f, 14.6f, 17.6f, 1.8f);

    {
        // The saved state restores the clip once the bands are filled, so the edges and lines
        // below are not confined to the rounded body.
        juce::Graphics::ScopedSaveState clipped(g);
        juce::Path body;
        body.addRoundedRectangle(left, top, capWidth, capHeight, 1.4f);
        g.reduceClipRegion(body);

        const float middleTop = top + capEdgeBand;
        const float bottomTop = middleTop + capMiddleBand;
        fillVerticalBand(g, { left, top, capWidth, capEdgeBand }, juce::Colour(0xff2a2d2f), juce::Colour(0xff55595b));
        fillVerticalBand(g, { left, middleTop, capWidth, capMiddleBand }, juce::Colour(0xff242729),
                         juce::Colour(0xff1b1d1f));
        fillVerticalBand(g, { left, bottomTop, capWidth, capEdgeBand }, juce::Colour(0xff0c0d0e),
                         juce::Colour(0xff151718));
    }

    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRect(left, top, 1.0f, capHeight);
    g.fillRect(left + capWidth - 1.0f, top, 1.0f, capHeight);

    // Ridge highlight and shadow across the cap.
    g.setColour(juce::Colours::white.withAlpha(0.32f));
    // The highlight sits on the boundary between the top and middle bands.
    g.fillRect(left + 0.8f, top + capEdgeBand, 12.4f, 0.45f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillRect(left + 0.8f, top + 12.0f, 12.4f, 0.4f);

    // The line that marks the value.
    g.setColour(indicatorColour);
    // The line is 1.2 tall and centred on cy, so it marks the value's exact y.
    g.fillRect(left + 0.9f, cy - 0.6f, 12.2f, 1.2f);
}
} // namespace qn01
