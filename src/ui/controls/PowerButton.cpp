/*
 * Paints a toggle button with a clickable power symbol. drawBody lays a dark outer shape and then
 * a gradient face inset by the rim. paintButton centres the symbol on that face: it is an open
 * ring with a stem, stroked green with a wider glow under it while the button is on, and grey
 * while it is off.
 */
#include "ui/controls/PowerButton.h"

#include "ui/kit/RackPalette.h"

#include <algorithm>

namespace pellic::bar
{
namespace
{
constexpr float outerCorner = 4.8f;
constexpr float innerCorner = 4.2f;
// Width of the dark rim around the body's face.
constexpr float rim = 0.6f;
// The symbol's radius as a fraction of the face height, its thinnest stroke in pixels, and
// the gap of its ring around twelve o'clock (from pi/5 to 9 pi/5).
constexpr float symbolRadiusFraction = 0.125f;
constexpr float minimumStroke = 0.9f;
constexpr float ringStart = juce::MathConstants<float>::pi / 5.0f;
constexpr float ringEnd = 9.0f * juce::MathConstants<float>::pi / 5.0f;
constexpr float glowAlpha = 0.22f;

// roundLeft sets the two left corners; the right corners are always curved.
juce::Path roundedBody(juce::Rectangle<float> r, float corner, bool roundLeft)
{
    juce::Path path;
    path.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, roundLeft, true,
                             roundLeft, true);
    return path;
}
} // namespace

PowerButton::PowerButton(const juce::String& name) : juce::Button(name)
{
    setClickingTogglesState(true);
    setTitle("Power");
}

void PowerButton::drawBody(juce::Graphics& g, juce::Rectangle<float> r, bool roundLeft)
{
    g.setColour(RackPalette::shade0A);
    g.fillPath(roundedBody(r, outerCorner, roundLeft));

    const float top = r.getY() + rim;
    // The face loses the rim at its top and bottom, floored at 0 so small bounds never give a
    // negative size. It is inset on the left only when that side is rounded: a 40-wide body with
    // square left gives a 39.4-wide face.
    const float ih = std::max(std::max(r.getBottom() - top, 0.0f) - rim, 0.0f);
    float ix = r.getX();
    float iw = r.getWidth();
    if (roundLeft)
    {
        const float d = std::min(iw, rim);
        ix += d;
        iw -= d;
    }
    iw -= std::min(iw, rim);

    juce::ColourGradient face(RackPalette::shade20, 0.0f, top, RackPalette::shade14, 0.0f, top + ih, false);
    face.addColour(0.5, RackPalette::shade19);
    g.setGradientFill(face);
    g.fillPath(roundedBody({ ix, top, iw, ih }, innerCorner, roundLeft));

    // A faint light line along the top edge and a shadow along the bottom.
    const float x1 = ix + (roundLeft ? outerCorner : 0.0f);
    const float x2 = ix + iw - outerCorner;
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    g.drawLine(x1, top + 0.5f, x2, top + 0.5f, rim);
    g.setColour(juce::Colours::black.withAlpha(0.4f));
    g.drawLine(x1, top + ih - 0.5f, x2, top + ih - 0.5f, rim);

    // A square left edge gets a faint one-pixel light stripe instead.
    if (! roundLeft)
    {
        g.setColour(juce::Colours::white.withAlpha(0.04f));
        g.fillRect(r.getX(), top, 1.0f, ih);
    }
}

void PowerButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto r = getLocalBounds().toFloat();
    drawBody(g, r, roundLeft);

    const float faceWidth = std::max(r.getWidth() - 2.0f * rim, 0.0f);
    const float faceHeight = std::max(r.getHeight() - 2.0f * rim, 0.0f);
    const float cx = r.getX() + rim + faceWidth / 2.0f;
    const float cy = r.getY() + rim + faceHeight / 2.0f;
    // A 24-high face gives a ring radius of 3. That makes 0.27 * 3 = 0.81 for the stroke, raised
    // to the 0.9 minimum.
    const float q = faceHeight * symbolRadiusFraction;

    juce::Path symbol;
    symbol.addCentredArc(cx, cy, q, q, 0.0f, ringStart, ringEnd, true);
    // The stem runs from 1.18 radii above the centre down to 0.18 above it, through the ring's
    // gap.
    symbol.startNewSubPath(cx, cy - 1.18f * q);
    symbol.lineTo(cx, cy - 0.18f * q);

    const float w = std::max(0.27f * q, minimumStroke);
    if (getToggleState())
    {
        // The glow is a stroke three times as wide at 0.22 alpha, drawn under the full-strength
        // symbol.
        g.setColour(RackPalette::powerGreen.withAlpha(glowAlpha));
        g.strokePath(symbol,
                     juce::PathStrokeType(3.0f * w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour(RackPalette::powerGreen);
        g.strokePath(symbol, juce::PathStrokeType(w));
    }
    else
    {
        g.setColour(RackPalette::shade2A);
        g.strokePath(symbol, juce::PathStrokeType(w));
    }
}
} // namespace pellic::bar
