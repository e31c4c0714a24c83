/*
 * Paints the screen's small ink buttons and gives the A/B button its right-press handling. Each
 * paintButton draws around the component's centre in ink whose alpha comes from inkAlphaFor, so
 * hover and press look alike across them. ArrowButton and StepButton share one triangle helper and
 * differ only in size. The A/B button keeps a flag from press to release so a right press goes
 * only to onRightClick and never reaches juce::Button's click logic.
 */
#include "ui/screen/ScreenButtons.h"

#include "ui/kit/RackPalette.h"

#include <cmath>
#include <utility>

namespace qn01::screen
{
namespace
{
// The base lies at cx - halfWidth and the point at cx + halfWidth on the centre line; a negative
// halfWidth flips it to point left.
void fillTriangle(juce::Graphics& g, float cx, float cy, float halfWidth, float halfHeight)
{
    juce::Path p;
    p.addTriangle(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy, cx - halfWidth, cy + halfHeight);
    g.fillPath(p);
}
} // namespace

ABButton::ABButton() : InkButton("A/B compare")
{
    setWantsKeyboardFocus(true);
}

void ABButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const auto a = inkAlphaFor(over, down);
    const auto half = b.getWidth() / 2.0f;
    g.setFont(font);
    // The width splits into two halves, A left and B right; the shown slot gets full ink and a 7 x
    // 1.4 underline 2 pixels above the bottom, the other the hover ink at 70 %.
    for (int i = 0; i < 2; ++i)
    {
        const bool shown = i == shownSlot;
        g.setColour(shown ? RackPalette::screenInk : ink(a).withMultipliedAlpha(0.7f));
        const auto x = b.getX() + static_cast<float>(i) * half;
        g.drawText(i == 0 ? "A" : "B", juce::Rectangle<float>(x, b.getY(), std::max(half, 0.0f), b.getHeight()),
                   juce::Justification::centred, true);
        if (shown)
            g.fillRect(
                juce::Rectangle<float>(x + std::max(half, 0.0f) / 2.0f - 3.5f, b.getBottom() - 2.0f, 7.0f, 1.4f));
    }
    g.setColour(ink(0.35f));
    // A thin divider between the letters, 4 pixels short of each edge.
    g.fillRect(juce::Rectangle<float>(b.getX() + half - 0.4f, b.getY() + 4.0f, 0.8f, b.getHeight() - 8.0f));
}

void ABButton::mouseDown(const juce::MouseEvent& e)
{
    pressedWithRightButton = e.mods.isRightButtonDown();
    if (! pressedWithRightButton)
    {
        juce::Button::mouseDown(e);
        return;
    }
    // A press gives the button the keyboard focus before it gets here, and the first time it
    // does, juce::Button::focusGained sets the state to "down" for any held button; the release
    // would then count as a click and switch the slot. A right press only ever copies.
    setState(isMouseOver() ? buttonOver : buttonNormal);
    if (onRightClick)
        onRightClick();
}

void ABButton::mouseDrag(const juce::MouseEvent& e)
{
    // A right drag never reaches juce::Button, so the state stays as mouseDown set it.
    if (! pressedWithRightButton)
        juce::Button::mouseDrag(e);
}

void ABButton::mouseUp(const juce::MouseEvent& e)
{
    // std::exchange clears the flag as it reads it, so the next press starts fresh; a right
    // release only restores the idle look and skips juce::Button::mouseUp, which could count it as
    // a click.
    if (std::exchange(pressedWithRightButton, false))
    {
        setState(isMouseOver() ? buttonOver : buttonNormal);
        return;
    }
    juce::Button::mouseUp(e);
}

ArrowButton::ArrowButton(const juce::String& name, bool right) : InkButton(name), pointsRight(right)
{
    setWantsKeyboardFocus(true);
    // The tooltip is the name with a full stop.
    setTooltip(name + ".");
}

void ArrowButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto c = getLocalBounds().toFloat().getCentre();
    g.setColour(ink(inkAlphaFor(over, down)));
    // 5.5 wide and 17 tall, against the step arrow's 4.4 by 7.2.
    fillTriangle(g, c.x, c.y, pointsRight ? 2.75f : -2.75f, 8.5f);
}

StepButton::StepButton(const juce::String& name, bool right) : InkButton(name), pointsRight(right)
{
    setWantsKeyboardFocus(true);
}

void StepButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto c = getLocalBounds().toFloat().getCentre();
    g.setColour(ink(inkAlphaFor(over, down)));
    fillTriangle(g, c.x, c.y, pointsRight ? 2.2f : -2.2f, 3.6f);
}

IconButton::IconButton(const juce::String& name, juce::Path iconPath, bool isFilled)
    : InkButton(name),
      icon(std::move(iconPath)),
      filled(isFilled)
{
    setWantsKeyboardFocus(true);
}

void IconButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const auto c = b.getCentre();
    g.setColour(ink(inkAlphaFor(over, down)));
    if (! icon.isEmpty())
    {
        // A copy each paint, so fitting it never alters the stored icon.
        auto p = icon;
        // Fitted, proportions kept, into a 14 x 11 box whose middle is 1 unit above the
        // component's centre.
        p.scaleToFit(c.x - 7.0f, c.y - 6.5f, 14.0f, 11.0f, true);
        if (filled)
            g.fillPath(p);
        else
            g.strokePath(p, juce::PathStrokeType(1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    // The lit bar is 10 x 1.6, its top 2.2 above the bottom.
    if (lit)
        g.fillRoundedRectangle(c.x - 5.0f, b.getBottom() - 2.2f, 10.0f, 1.6f, 0.8f);
}

LockButton::LockButton() : InkButton("Screen lock")
{
    setClickingTogglesState(true);
    setWantsKeyboardFocus(true);
}

void LockButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const bool locked = getToggleState();
    const auto c = getLocalBounds().toFloat().getCentre();
    const auto cx = c.x;
    const auto cy = c.y;
    // Locked shows full ink whatever the hover; unlocked uses the hover ink at 85 %.
    const auto k = locked ? RackPalette::screenInk : ink(inkAlphaFor(over, down)).withMultipliedAlpha(0.85f);

    // One layer so the shackle and the body do not darken where they overlap.
    g.beginTransparencyLayer(k.getFloatAlpha());
    // Inside the layer the ink is opaque; the layer applies k's alpha once to the whole padlock.
    g.setColour(k.withAlpha(1.0f));

    juce::Path shackle;
    // The left leg rises from cy + 0.8 to cy - 3.2, the arc runs over the top from 9 o'clock to 3
    // o'clock, and the right leg comes down into the body (top at cy - 0.6) when locked or stops
    // short at cy - 2.4 when open.
    shackle.startNewSubPath(cx - 3.1f, cy + 0.8f);
    shackle.lineTo(cx - 3.1f, cy - 3.2f);
    shackle.addCentredArc(cx, cy - 3.2f, 3.1f, 3.1f, 0.0f, -juce::MathConstants<float>::halfPi,
                          juce::MathConstants<float>::halfPi, false);
    shackle.lineTo(cx + 3.1f, locked ? cy + 0.8f : cy - 2.4f);
    g.strokePath(shackle, juce::PathStrokeType(1.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path body;
    // Even-odd filling makes the keyhole subpath a hole in the body.
    body.setUsingNonZeroWinding(false);
    body.addRoundedRectangle(cx - 5.2f, cy - 0.6f, 10.4f, 7.6f, 2.2f);
    const auto ky = cy + 2.3f;
    // The keyhole's round top has radius 1.25 around ky and opens where its half-width is 0.55:
    // 0.55 / 1.25 = 0.44, so the start point at ky + sqrt(1.25² - 0.55²) = ky + sqrt(1.26) is
    // exactly where the arc begins at side - pi, and the arc ends at the mirrored point on the
    // right.
    const auto side = std::asin(0.44f);
    body.startNewSubPath(cx - 0.55f, ky + std::sqrt(1.26f));
    body.addCentredArc(cx, ky, 1.25f, 1.25f, 0.0f, side - juce::MathConstants<float>::pi,
                       juce::MathConstants<float>::pi - side, false);
    // From there the slot widens to 1.6 at cy + 5.2 and a curved bottom closes it, inside the
    // body, which ends at cy + 7.
    body.lineTo(cx + 0.8f, cy + 5.2f);
    body.quadraticTo(cx, cy + 5.7f, cx - 0.8f, cy + 5.2f);
    body.closeSubPath();
    g.fillPath(body);

    g.endTransparencyLayer();
}

NavMark::NavMark(const juce::String& name) : InkButton(name) {}

void NavMark::paintButton(juce::Graphics& g, bool over, bool)
{
    const auto c = getLocalBounds().toFloat().getCentre();
    // The current page is a 13 x 3.6 pill in full ink whatever the hover; other pages are 3.6 dots
    // that brighten under the pointer. The pressed state is not drawn.
    if (lit)
    {
        g.setColour(RackPalette::screenInk);
        g.fillRoundedRectangle(c.x - 6.5f, c.y - 1.8f, 13.0f, 3.6f, 1.8f);
        return;
    }
    g.setColour(ink(over ? 0.6f : 0.3f));
    g.fillEllipse(c.x - 1.8f, c.y - 1.8f, 3.6f, 3.6f);
}
} // namespace qn01::screen
