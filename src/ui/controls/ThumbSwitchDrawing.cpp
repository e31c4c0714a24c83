#include "ui/controls/ThumbSwitchDrawing.h"

#include "ui/kit/RackPalette.h"

#include <algorithm>

namespace qn01
{
namespace
{
// Depths are given against a 0.7 reference and scaled by 0.9 to pixels of style units.
constexpr float depthScale = 0.9f / 0.7f * ThumbSwitchStyle::pixelsPerUnit;
// Glow below this is drawn as an unlit lamp.
constexpr float unlitGlow = 0.01f;

// A shadow or glow ring: how far it spreads (pixels) and how opaque it is.
struct Ring
{
    float spread;
    float alpha;
};

// A colour stop of a vertical gradient.
struct Stop
{
    double position;
    juce::uint32 colour;
    float alpha;
};

// The plate: soft drop shadows, widest and faintest first, dropped a little.
constexpr Ring plateShadows[] = { { 1.55f, 0.045f }, { 1.0f, 0.07f }, { 0.45f, 0.11f } };
constexpr float plateShadowDrop = 0.35f;
// The bezel ring runs from this far outside the plate's edge to this far inside it, lit
// darker at the top than at the bottom.
constexpr float bezelOutside = 1.15f;
constexpr float bezelInside = 0.15f;
constexpr Stop bezelLight[] = {
    { 0.0, 0xff60666a, 0.73f }, { 0.22, 0xff90979a, 0.45f }, { 0.65, 0xffc2c7c9, 0.43f }, { 1.0, 0xfff1f3f3, 0.65f }
};
constexpr juce::uint32 plateTopColour = 0xff1d1f21;
constexpr juce::uint32 plateBottomColour = 0xff17191a;
// The plate's inner shadows: under the top edge (fading over the shadow depth and this many
// pixels more) and along the sides.
constexpr float topShadowAlpha = 0.7f;
constexpr float topShadowFade = 1.5f;
constexpr float topShadowEdgeAlpha = 0.32f;
constexpr float sideShadowAlpha = 0.35f;
constexpr float sideShadowWidth = 2.5f;
// The rim: dark at the top edge, a faint catch-light at the bottom.
constexpr float rimTopAlpha = 0.7f;
constexpr float rimBottomAlpha = 0.12f;
constexpr float rimThickness = 0.65f;
// A label is this opaque, and fully so when its side's lamp glows.
constexpr float labelBaseAlpha = 0.6f;
constexpr float labelGlowAlpha = 0.4f;

// A lamp: its halo on the plate (alpha, reach as a share of the lever travel, width as a
// share of the lamp), the housing around it, the glow rings and the hot core of a lit lamp,
// and the reflection of an unlit one. Core and reflection sizes are shares of the lamp height.
constexpr float haloAlpha = 0.3f;
constexpr float haloReach = 0.8f;
constexpr float haloWidth = 1.15f;
constexpr float haloHeight = 1.6f;
constexpr juce::uint32 housingColour = 0xff050506;
constexpr float housingMargin = 1.75f;
constexpr juce::uint32 unlitLampColour = 0xff0d0d0f;
constexpr Ring lampGlows[] = { { 5.0f, 0.10f }, { 3.0f, 0.18f }, { 1.5f, 0.3f } };
constexpr float coreWhiteness = 0.6f;
constexpr float coreInset = 0.45f;
constexpr float coreHeight = 0.55f;
constexpr float coreCorner = 0.28f;
constexpr float reflectionAlpha = 0.12f;
constexpr float reflectionRaise = 0.18f;
constexpr float reflectionInset = 0.5f;
constexpr float reflectionHeight = 0.5f;
constexpr float reflectionCorner = 0.25f;

// The lever: the shadows it casts on the plate, its dark contact edge, its body shading
// (the bevel's share of the height is limited to bevelShareRange), its side shading, the
// light on its top bevel and its grip groove.
constexpr Ring leverShadows[] = { { 2.4f, 0.14f }, { 1.2f, 0.20f }, { 0.0f, 0.28f } };
constexpr float contactAlpha = 0.5f;
constexpr float contactMargin = 0.6f;
constexpr float bevelShareMin = 0.05f;
constexpr float bevelShareMax = 0.45f;
constexpr double bevelMidShare = 0.45;
constexpr juce::uint32 leverTopColour = 0xff4a4d50;
constexpr juce::uint32 leverBevelMidColour = 0xff3a3c3f;
constexpr juce::uint32 leverFaceTopColour = 0xff2b2d2f;
constexpr juce::uint32 leverFaceBottomColour = 0xff26282a;
constexpr juce::uint32 leverLowerBevelMidColour = 0xff1b1c1e;
constexpr juce::uint32 leverBottomColour = 0xff111213;
constexpr float leverSideAlpha = 0.28f;
constexpr float bevelLightAlpha = 0.11f;
constexpr float bevelLightHighlightedAlpha = 0.16f;
constexpr float bevelLightInset = 0.5f;
constexpr float bevelLightThickness = 0.6f;
constexpr float gripShadowAlpha = 0.38f;
constexpr Stop gripGroove[] = { { 0.0, 0xff55585b, 1.0f }, { 0.45, 0xff313336, 1.0f }, { 1.0, 0xff141516, 1.0f } };
constexpr float gripLightAlpha = 0.16f;
constexpr float gripLightInset = 0.6f; // shares of the grip height
constexpr float gripLightDepth = 0.28f;
constexpr float gripLightThickness = 0.45f;

juce::Colour black(float alpha)
{
    return juce::Colours::black.withAlpha(alpha);
}
juce::Colour white(float alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}
juce::Colour argb(juce::uint32 value, float alpha = 1.0f)
{
    return juce::Colour(value).withAlpha(alpha);
}

void fillCentredRoundedRect(juce::Graphics& g, float cx, float cy, float w, float h, float corner)
{
    g.fillRoundedRectangle(cx - w / 2.0f, cy - h / 2.0f, w, h, corner);
}

// A vertical gradient through stops, the first at top and the last at bottom.
template <size_t count>
juce::ColourGradient verticalGradient(const Stop (&stops)[count], float top, float bottom)
{
    juce::ColourGradient gradient(argb(stops[0].colour, stops[0].alpha), 0.0f, top,
                                  argb(stops[count - 1].colour, stops[count - 1].alpha), 0.0f, bottom, false);
    for (size_t i = 1; i + 1 < count; ++i)
        gradient.addColour(stops[i].position, argb(stops[i].colour, stops[i].alpha));
    return gradient;
}

void drawLamp(juce::Graphics& g, const ThumbSwitchStyle& style, const ThumbSwitchLook& look,
              juce::Rectangle<float> plate, int index)
{
    const float travel = style.leverHeight * ThumbSwitchStyle::pixelsPerUnit;
    const float cy = plate.getCentreY() + (index == 1 ? -0.5f : 0.5f) * travel;
    const float cx = plate.getCentreX();
    const float lw = style.lampWidth * style.leverWidth * ThumbSwitchStyle::pixelsPerUnit;
    const float lh = style.lampHeight * ThumbSwitchStyle::pixelsPerUnit;
    // The lower lamp shows the up position, the upper one the down position.
    const juce::Colour c = index == 0 ? style.upLampColour : style.downLampColour;
    const float h = c.isTransparent() ? 0.0f : (index == 0 ? look.upGlow : look.downGlow);

    if (h > unlitGlow)
    {
        g.setGradientFill(juce::ColourGradient(c.withAlpha(haloAlpha * h), cx, cy, c.withAlpha(0.0f), cx,
                                               cy + haloReach * travel, true));
        g.fillEllipse(cx - haloWidth * lw / 2.0f, cy - haloReach * travel, haloWidth * lw, haloHeight * travel);
    }

    // Housing, then the lamp body tinted by its glow.
    g.setColour(argb(housingColour));
    fillCentredRoundedRect(g, cx, cy, lw + housingMargin, lh + housingMargin, (lh + housingMargin) / 2.0f);
    g.setColour(argb(unlitLampColour).interpolatedWith(c, h));
    fillCentredRoundedRect(g, cx, cy, lw, lh, lh / 2.0f);

    if (h > unlitGlow)
    {
        for (const auto& glow : lampGlows)
        {
            g.setColour(c.withAlpha(h * glow.alpha));
            fillCentredRoundedRect(g, cx, cy, lw + glow.spread, lh + glow.spread, (lh + glow.spread) / 2.0f);
        }
        g.setColour(c.interpolatedWith(juce::Colours::white, coreWhiteness).withAlpha(h));
        fillCentredRoundedRect(g, cx, cy, lw - coreInset * lh, coreHeight * lh, coreCorner * lh);
    }
    else
    {
        // An unlit lamp only reflects.
        g.setColour(white(reflectionAlpha));
        fillCentredRoundedRect(g, cx, cy - reflectionRaise * lh, lw - reflectionInset * lh, reflectionHeight * lh,
                               reflectionCorner * lh);
    }
}

void drawLever(juce::Graphics& g, const ThumbSwitchStyle& style, const ThumbSwitchLook& look,
               juce::Rectangle<float> plate)
{
    constexpr float unit = ThumbSwitchStyle::pixelsPerUnit;
    const float lw = style.leverWidth * unit;
    const float lh = style.leverHeight * unit;
    const float rc = style.leverCorner * unit;
    const float b = style.leverBevel * unit;
    const float lx = plate.getCentreX() - lw / 2.0f;
    const float ly = plate.getY() + plate.getHeight() / 2.0f + (look.leverPosition - 0.5f) * lh - lh / 2.0f;

    // Shadows cast on the plate, then a dark contact edge.
    const float o = (style.shadowDepth + style.leverLift) * depthScale;
    for (const auto& shadow : leverShadows)
    {
        const float s = shadow.spread;
        g.setColour(black(shadow.alpha));
        g.fillRoundedRectangle(lx - s, ly + o - s, std::max(lw + 2.0f * s, 0.0f), std::max(lh + 2.0f * s, 0.0f),
                               s + rc);
    }
    g.setColour(black(contactAlpha));
    g.fillRoundedRectangle(lx - contactMargin, ly - contactMargin, std::max(lw + 2.0f * contactMargin, 0.0f),
                           std::max(lh + 2.0f * contactMargin, 0.0f), rc + contactMargin);

    // Body: a lit bevel at the top and a dark one at the bottom.
    const float k = juce::jlimit(bevelShareMin, bevelShareMax, b / lh);
    juce::ColourGradient body(argb(leverTopColour), 0.0f, ly, argb(leverBottomColour), 0.0f, ly + lh, false);
    body.addColour(bevelMidShare * k, argb(leverBevelMidColour));
    body.addColour(k, argb(leverFaceTopColour));
    body.addColour(1.0 - k, argb(leverFaceBottomColour));
    body.addColour(1.0 - bevelMidShare * k, argb(leverLowerBevelMidColour));
    g.setGradientFill(body);
    g.fillRoundedRectangle(lx, ly, lw, lh, rc);

    for (float edge : { lx, lx + lw })
    {
        const float dx = edge > lx + lw / 2.0f ? -b : b;
        g.setGradientFill(juce::ColourGradient(black(leverSideAlpha), edge, 0.0f, juce::Colours::transparentBlack,
                                               edge + dx, 0.0f, false));
        g.fillRoundedRectangle(lx, ly, lw, lh, rc);
    }

    {
        // Only the top band of this outline shows: the bevel's light.
        juce::Graphics::ScopedSaveState bevel(g);
        const auto left = juce::roundToInt(lx);
        const auto top = juce::roundToInt(ly);
        g.reduceClipRegion(juce::Rectangle<int>::leftTopRightBottom(left, top, juce::roundToInt(lx + lw),
                                                                    juce::roundToInt(ly + std::max(b, 0.0f))));
        g.setColour(white(look.highlighted ? bevelLightHighlightedAlpha : bevelLightAlpha));
        g.drawRoundedRectangle(lx + bevelLightInset, ly + bevelLightInset, std::max(lw - 2.0f * bevelLightInset, 0.0f),
                               std::max(lh - 2.0f * bevelLightInset, 0.0f), rc - bevelLightInset, bevelLightThickness);
    }

    if (style.gripDepth > 0.0f)
    {
        const float gh = style.gripHeight * unit;
        const float gw = std::min(lw - 2.0f * b, lw * style.gripWidth);
        const float gx = lx + lw / 2.0f - gw / 2.0f;
        const float gy = ly + lh / 2.0f - gh / 2.0f;

        g.setColour(black(gripShadowAlpha));
        g.fillRoundedRectangle(gx, gy + style.gripDepth * depthScale, gw, gh, gh / 2.0f);

        g.setGradientFill(verticalGradient(gripGroove, gy, gy + gh));
        g.fillRoundedRectangle(gx, gy, gw, gh, gh / 2.0f);

        g.setColour(white(gripLightAlpha));
        g.drawLine(gx + gripLightInset * gh, gy + gripLightDepth * gh, gx + gw - gripLightInset * gh,
                   gy + gripLightDepth * gh, gripLightThickness);
    }
}
} // namespace

void drawThumbSwitch(juce::Graphics& g, const ThumbSwitchStyle& style, const ThumbSwitchLook& look, float width,
                     const juce::Font& labelFont, const juce::String& upLabel, const juce::String& downLabel)
{
    const float x0 = ThumbSwitchStyle::plateLeft;
    const float y0 = ThumbSwitchStyle::plateTop;
    const float W = style.plateWidth();
    const float H = style.plateHeight();
    const float R = style.plateCorner();
    const juce::Rectangle<float> plate(x0, y0, W, H);

    juce::Path platePath;
    platePath.addRoundedRectangle(plate, R);

    for (const auto& shadow : plateShadows)
    {
        const float s = shadow.spread;
        g.setColour(black(shadow.alpha));
        g.fillRoundedRectangle(x0 - s, y0 - s + plateShadowDrop, std::max(W + 2.0f * s, 0.0f),
                               std::max(H + 2.0f * s, 0.0f), R + s);
    }

    juce::Path bezel;
    bezel.setUsingNonZeroWinding(false);
    bezel.addRoundedRectangle(x0 - bezelOutside, y0 - bezelOutside, std::max(W + 2.0f * bezelOutside, 0.0f),
                              std::max(H + 2.0f * bezelOutside, 0.0f), R + bezelOutside);
    bezel.addRoundedRectangle(x0 + bezelInside, y0 + bezelInside, std::max(W - 2.0f * bezelInside, 0.0f),
                              std::max(H - 2.0f * bezelInside, 0.0f), R - bezelInside);
    g.setGradientFill(verticalGradient(bezelLight, y0 - bezelOutside, y0 + H + bezelOutside));
    g.fillPath(bezel);

    {
        juce::Graphics::ScopedSaveState inside(g);
        g.reduceClipRegion(platePath);

        g.setGradientFill(
            juce::ColourGradient(argb(plateTopColour), 0.0f, y0, argb(plateBottomColour), 0.0f, y0 + H, false));
        g.fillRect(plate);

        drawLamp(g, style, look, plate, 0);
        drawLamp(g, style, look, plate, 1);

        const float d = style.shadowDepth * depthScale;
        juce::ColourGradient topShadow(black(topShadowAlpha), 0.0f, y0, juce::Colours::transparentBlack, 0.0f,
                                       y0 + d + topShadowFade, false);
        topShadow.addColour(d / (d + topShadowFade), black(topShadowEdgeAlpha));
        g.setGradientFill(topShadow);
        g.fillRect(plate);

        for (float edge : { x0, x0 + W })
        {
            const float dx = edge > W / 2.0f + x0 ? -sideShadowWidth : sideShadowWidth;
            g.setGradientFill(juce::ColourGradient(black(sideShadowAlpha), edge, 0.0f, juce::Colours::transparentBlack,
                                                   edge + dx, 0.0f, false));
            g.fillRect(plate);
        }

        drawLever(g, style, look, plate);
    }

    g.setGradientFill(juce::ColourGradient(black(rimTopAlpha), 0.0f, y0, white(rimBottomAlpha), 0.0f, y0 + H, false));
    g.strokePath(platePath, juce::PathStrokeType(rimThickness));

    g.setFont(labelFont);
    g.setColour(RackPalette::engraving.withAlpha(labelBaseAlpha + labelGlowAlpha * look.upGlow));
    g.drawText(upLabel, juce::Rectangle<float>(0.0f, 0.0f, width, ThumbSwitchStyle::labelRowHeight),
               juce::Justification::centred, true);
    g.setColour(RackPalette::engraving.withAlpha(labelBaseAlpha + labelGlowAlpha * look.downGlow));
    g.drawText(
        downLabel,
        juce::Rectangle<float>(0.0f, y0 + H + ThumbSwitchStyle::labelGap, width, ThumbSwitchStyle::labelRowHeight),
        juce::Justification::centred, true);
}
} // namespace qn01
