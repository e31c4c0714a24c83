#include "ui/controls/ThumbSwitch.h"

#include "ui/kit/RackPalette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qn01
{
namespace
{
// Lever animation: frame rate, the share of the remaining distance each tick covers for
// the lever and for the lamps, and how close counts as arrived.
constexpr int animationHz = 60;
constexpr float leverEase = 0.45f;
constexpr float glowEase = 0.35f;
constexpr float settledDistance = 0.001f;
// Glow below this is drawn as an unlit lamp.
constexpr float unlitGlow = 0.01f;
// Depths are given against a 0.7 reference and scaled by 0.9 to pixels of style units.
constexpr float depthScale = 0.9f / 0.7f * ThumbSwitchStyle::pixelsPerUnit;

juce::Colour black(float alpha) { return juce::Colours::black.withAlpha(alpha); }
juce::Colour white(float alpha) { return juce::Colours::white.withAlpha(alpha); }
juce::Colour argb(juce::uint32 value, float alpha = 1.0f) { return juce::Colour(value).withAlpha(alpha); }

void fillCentredRoundedRect(juce::Graphics& g, float cx, float cy, float w, float h, float corner)
{
    g.fillRoundedRectangle(cx - w / 2.0f, cy - h / 2.0f, w, h, corner);
}

} // namespace

ThumbSwitch::ThumbSwitch(const juce::String& name, const juce::String& up, const juce::String& down, bool upMeansOn)
    : juce::Button(name), upLabel(up), downLabel(down), upIsOn(upMeansOn)
{
    setClickingTogglesState(false);
    // Lets accessibility clients see and set the on/off state.
    setToggleable(true);
    setWantsKeyboardFocus(true);
    setTitle(name);
    setDescription("Thumb switch. Up selects " + upLabel + ", down selects " + downLabel + ".");
}

ThumbSwitch::~ThumbSwitch()
{
    stopTimer();
}

void ThumbSwitch::setThumbSwitchFont(juce::Font font)
{
    labelFont = std::move(font);
    repaint();
}

float ThumbSwitch::target() const
{
    return getToggleState() != upIsOn ? 1.0f : 0.0f;
}

void ThumbSwitch::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    if (target() == 0.0f)
        pressY = -1.0f;
}

void ThumbSwitch::mouseDown(const juce::MouseEvent& e)
{
    pressY = e.position.y;
    juce::Button::mouseDown(e);
}

void ThumbSwitch::mouseUp(const juce::MouseEvent& e)
{
    juce::Button::mouseUp(e);
    pressY = -1.0f;
}

void ThumbSwitch::setStateFromUser(bool newState)
{
    setToggleState(newState, juce::sendNotification);
}

bool ThumbSwitch::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey)
        setStateFromUser(!getToggleState());
    else if (key == juce::KeyPress::upKey)
        setStateFromUser(upIsOn);
    else if (key == juce::KeyPress::downKey)
        setStateFromUser(!upIsOn);
    else
        return juce::Button::keyPressed(key);
    return true;
}

void ThumbSwitch::handleCommandMessage(int commandId)
{
    // A programmatic click (triggerClick, which the accessibility press uses) arrives here;
    // it has no press position, so clicked() toggles.
    const juce::ScopedValueSetter<bool> triggered(clickTriggered, true);
    juce::Button::handleCommandMessage(commandId);
}

void ThumbSwitch::clicked()
{
    // The listeners (and so the parameter attachment) run after this and read the new state.
    if (clickTriggered)
    {
        pressY = -1.0f;
        setToggleState(!getToggleState(), juce::dontSendNotification);
        return;
    }
    // State set elsewhere with a notification (keys, the attachment): nothing to decide.
    if (pressY < 0.0f)
        return;

    // A mouse click selects the half it lands on; it never toggles.
    const bool newState = pressY < style.plateCentreY() ? upIsOn : !upIsOn;
    pressY = -1.0f;
    setToggleState(newState, juce::dontSendNotification);
}

void ThumbSwitch::timerCallback()
{
    const float t = target();
    leverPosition += (t - leverPosition) * leverEase;
    downGlow += (t - downGlow) * glowEase;
    upGlow = 1.0f - downGlow;

    if (std::abs(leverPosition - t) < settledDistance && std::abs(downGlow - t) < settledDistance)
    {
        leverPosition = t;
        downGlow = t;
        upGlow = 1.0f - t;
        stopTimer();
    }
    repaint();
}

void ThumbSwitch::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    const float t = target();
    if (leverPosition < 0.0f)
    {
        // First paint: show the final position without animating.
        leverPosition = t;
        upGlow = 1.0f - t;
        downGlow = t;
    }
    if (std::abs(leverPosition - t) > settledDistance || std::abs(downGlow - t) > settledDistance)
        if (!isTimerRunning())
            startTimerHz(animationHz);

    const float x0 = ThumbSwitchStyle::plateLeft;
    const float y0 = ThumbSwitchStyle::plateTop;
    const float W = style.plateWidth();
    const float H = style.plateHeight();
    const float R = style.plateCorner();
    const juce::Rectangle<float> plate(x0, y0, W, H);

    juce::Path platePath;
    platePath.addRoundedRectangle(plate, R);

    // Soft drop shadows, widest and faintest first.
    for (auto [s, a] : { std::pair { 1.55f, 0.045f }, std::pair { 1.0f, 0.07f }, std::pair { 0.45f, 0.11f } })
    {
        g.setColour(black(a));
        g.fillRoundedRectangle(x0 - s, y0 - s + 0.35f, std::max(W + 2.0f * s, 0.0f), std::max(H + 2.0f * s, 0.0f), R + s);
    }

    // Bezel ring around the plate.
    juce::Path bezel;
    bezel.setUsingNonZeroWinding(false);
    bezel.addRoundedRectangle(0.85f, 13.85f, std::max(W + 2.3f, 0.0f), std::max(H + 2.3f, 0.0f), R + 1.15f);
    bezel.addRoundedRectangle(2.15f, 15.15f, std::max(W - 0.3f, 0.0f), std::max(H - 0.3f, 0.0f), R - 0.15f);
    juce::ColourGradient bezelLight(argb(0xff60666a, 0.73f), 0.0f, 13.85f, argb(0xfff1f3f3, 0.65f), 0.0f, y0 + H + 1.15f, false);
    bezelLight.addColour(0.22, argb(0xff90979a, 0.45f));
    bezelLight.addColour(0.65, argb(0xffc2c7c9, 0.43f));
    g.setGradientFill(bezelLight);
    g.fillPath(bezel);

    {
        juce::Graphics::ScopedSaveState inside(g);
        g.reduceClipRegion(platePath);

        g.setGradientFill(juce::ColourGradient(argb(0xff1d1f21), 0.0f, y0, argb(0xff17191a), 0.0f, y0 + H, false));
        g.fillRect(plate);

        drawLamp(g, plate, 0);
        drawLamp(g, plate, 1);

        // Inner shadow under the plate's top edge.
        const float d = style.shadowDepth * depthScale;
        juce::ColourGradient topShadow(black(0.7f), 0.0f, y0, juce::Colours::transparentBlack, 0.0f, y0 + d + 1.5f, false);
        topShadow.addColour(d / (d + 1.5f), black(0.32f));
        g.setGradientFill(topShadow);
        g.fillRect(plate);

        for (float edge : { x0, x0 + W })
        {
            const float dx = edge > W / 2.0f + x0 ? -2.5f : 2.5f;
            g.setGradientFill(juce::ColourGradient(black(0.35f), edge, 0.0f, juce::Colours::transparentBlack, edge + dx, 0.0f, false));
            g.fillRect(plate);
        }

        drawLever(g, plate, isHighlighted);
    }

    // Rim light: dark at the top edge, a faint catch-light at the bottom.
    g.setGradientFill(juce::ColourGradient(black(0.7f), 0.0f, y0, white(0.12f), 0.0f, y0 + H, false));
    g.strokePath(platePath, juce::PathStrokeType(0.65f));

    const auto width = static_cast<float>(getWidth());
    g.setFont(labelFont);
    g.setColour(RackPalette::engraving.withAlpha(0.6f + 0.4f * upGlow));
    g.drawText(upLabel, juce::Rectangle<float>(0.0f, 0.0f, width, ThumbSwitchStyle::labelRowHeight),
               juce::Justification::centred, true);
    g.setColour(RackPalette::engraving.withAlpha(0.6f + 0.4f * downGlow));
    g.drawText(downLabel,
               juce::Rectangle<float>(0.0f, y0 + H + ThumbSwitchStyle::labelGap, width, ThumbSwitchStyle::labelRowHeight),
               juce::Justification::centred, true);
}

void ThumbSwitch::drawLamp(juce::Graphics& g, juce::Rectangle<float> plate, int index)
{
    const float travel = style.leverHeight * ThumbSwitchStyle::pixelsPerUnit;
    const float cy = plate.getCentreY() + (index == 1 ? -0.5f : 0.5f) * travel;
    const float cx = plate.getCentreX();
    const float lw = style.lampWidth * style.leverWidth * ThumbSwitchStyle::pixelsPerUnit;
    const float lh = style.lampHeight * ThumbSwitchStyle::pixelsPerUnit;
    // The lower lamp shows the up position, the upper one the down position.
    const juce::Colour c = index == 0 ? style.upLampColour : style.downLampColour;
    const float h = c.isTransparent() ? 0.0f : (index == 0 ? upGlow : downGlow);

    if (h > unlitGlow)
    {
        g.setGradientFill(juce::ColourGradient(c.withAlpha(0.3f * h), cx, cy, c.withAlpha(0.0f), cx, cy + 0.8f * travel, true));
        g.fillEllipse(cx - 1.15f * lw / 2.0f, cy - 0.8f * travel, 1.15f * lw, 1.6f * travel);
    }

    // Housing, then the lamp body tinted by its glow.
    g.setColour(argb(0xff050506));
    fillCentredRoundedRect(g, cx, cy, lw + 1.75f, lh + 1.75f, (lh + 1.75f) / 2.0f);
    g.setColour(argb(0xff0d0d0f).interpolatedWith(c, h));
    fillCentredRoundedRect(g, cx, cy, lw, lh, lh / 2.0f);

    if (h > unlitGlow)
    {
        for (auto [s, f] : { std::pair { 5.0f, 0.10f }, std::pair { 3.0f, 0.18f }, std::pair { 1.5f, 0.3f } })
        {
            g.setColour(c.withAlpha(h * f));
            fillCentredRoundedRect(g, cx, cy, lw + s, lh + s, (lh + s) / 2.0f);
        }
        g.setColour(c.interpolatedWith(juce::Colours::white, 0.6f).withAlpha(h));
        fillCentredRoundedRect(g, cx, cy, lw - 0.45f * lh, 0.55f * lh, 0.28f * lh);
    }
    else
    {
        // An unlit lamp only reflects.
        g.setColour(white(0.12f));
        fillCentredRoundedRect(g, cx, cy - 0.18f * lh, lw - 0.5f * lh, 0.5f * lh, 0.25f * lh);
    }
}

void ThumbSwitch::drawLever(juce::Graphics& g, juce::Rectangle<float> plate, bool highlighted)
{
    constexpr float unit = ThumbSwitchStyle::pixelsPerUnit;
    const float lw = style.leverWidth * unit;
    const float lh = style.leverHeight * unit;
    const float rc = style.leverCorner * unit;
    const float b = style.leverBevel * unit;
    const float lx = plate.getCentreX() - lw / 2.0f;
    const float ly = plate.getY() + plate.getHeight() / 2.0f + (leverPosition - 0.5f) * lh - lh / 2.0f;

    // Shadows cast on the plate, then a dark contact edge.
    const float o = (style.shadowDepth + style.leverLift) * depthScale;
    for (auto [s, a] : { std::pair { 2.4f, 0.14f }, std::pair { 1.2f, 0.20f }, std::pair { 0.0f, 0.28f } })
    {
        g.setColour(black(a));
        g.fillRoundedRectangle(lx - s, ly + o - s, std::max(lw + 2.0f * s, 0.0f), std::max(lh + 2.0f * s, 0.0f), s + rc);
    }
    g.setColour(black(0.5f));
    g.fillRoundedRectangle(lx - 0.6f, ly - 0.6f, std::max(lw + 1.2f, 0.0f), std::max(lh + 1.2f, 0.0f), rc + 0.6f);

    // Body: a lit bevel at the top and a dark one at the bottom.
    const float k = juce::jlimit(0.05f, 0.45f, b / lh);
    juce::ColourGradient body(argb(0xff4a4d50), 0.0f, ly, argb(0xff111213), 0.0f, ly + lh, false);
    body.addColour(0.45 * k, argb(0xff3a3c3f));
    body.addColour(k, argb(0xff2b2d2f));
    body.addColour(1.0 - k, argb(0xff26282a));
    body.addColour(1.0 - 0.45 * k, argb(0xff1b1c1e));
    g.setGradientFill(body);
    g.fillRoundedRectangle(lx, ly, lw, lh, rc);

    for (float edge : { lx, lx + lw })
    {
        const float dx = edge > lx + lw / 2.0f ? -b : b;
        g.setGradientFill(juce::ColourGradient(black(0.28f), edge, 0.0f, juce::Colours::transparentBlack, edge + dx, 0.0f, false));
        g.fillRoundedRectangle(lx, ly, lw, lh, rc);
    }

    {
        // Only the top band of this outline shows: the bevel's light.
        juce::Graphics::ScopedSaveState bevel(g);
        const auto left = juce::roundToInt(lx);
        const auto top = juce::roundToInt(ly);
        g.reduceClipRegion(juce::Rectangle<int>::leftTopRightBottom(left, top, juce::roundToInt(lx + lw),
                                                                     juce::roundToInt(ly + std::max(b, 0.0f))));
        g.setColour(white(highlighted ? 0.16f : 0.11f));
        g.drawRoundedRectangle(lx + 0.5f, ly + 0.5f, std::max(lw - 1.0f, 0.0f), std::max(lh - 1.0f, 0.0f), rc - 0.5f, 0.6f);
    }

    if (style.gripDepth > 0.0f)
    {
        const float gh = style.gripHeight * unit;
        const float gw = std::min(lw - 2.0f * b, lw * style.gripWidth);
        const float gx = lx + lw / 2.0f - gw / 2.0f;
        const float gy = ly + lh / 2.0f - gh / 2.0f;

        g.setColour(black(0.38f));
        g.fillRoundedRectangle(gx, gy + style.gripDepth * depthScale, gw, gh, gh / 2.0f);

        juce::ColourGradient groove(argb(0xff55585b), 0.0f, gy, argb(0xff141516), 0.0f, gy + gh, false);
        groove.addColour(0.45, argb(0xff313336));
        g.setGradientFill(groove);
        g.fillRoundedRectangle(gx, gy, gw, gh, gh / 2.0f);

        g.setColour(white(0.16f));
        g.drawLine(gx + 0.6f * gh, gy + 0.28f * gh, gx + gw - 0.6f * gh, gy + 0.28f * gh, 0.45f);
    }
}
} // namespace qn01
