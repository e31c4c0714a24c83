// The static QN-01 faceplate, rendered once per physical scale into the faceplate cache:
// steel, the recessed bays in the lower corners, header, knob beds, engraving and the
// screen window.
#include "compressor/editor/QN01Editor.h"

#include "ui/faceplate/FaceplateLayers.h"
#include "ui/faceplate/KnobBeds.h"
#include "ui/faceplate/PathShadow.h"
#include "ui/faceplate/TextureCache.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"

namespace
{
// The shared corners of the left bay. The inner edge ends at A; the outer edge curves through Q
// and R to B; P, Q and R also bound the red wedge.
const juce::Point<float> pointA { 353.9f, 360.0f }, pointB { 345.19f, 360.0f }, pointP { 301.926f, 244.0f },
    pointQ { 312.106f, 268.0f }, pointR { 337.155f, 336.0f };

juce::Colour argb(juce::uint32 rgb, float alpha)
{
    return juce::Colour(rgb).withAlpha(alpha);
}

// The gradient varies only with y, because both ends sit at x = 0.
juce::ColourGradient vertical(juce::Colour top, float y0, juce::Colour bottom, float y1)
{
    return { top, 0.0f, y0, bottom, 0.0f, y1, false };
}

void addInnerEdge(juce::Path& p)
{
    // Runs down x = 0, rounds the lower-left corner about (33.7, 170.1), crosses to 262.1, then
    // turns down to A. Starting at y = -20 keeps the line's start above the top edge.
    p.startNewSubPath(0.0f, -20.0f);
    p.lineTo(0.0f, 170.1f);
    p.cubicTo(0.0f, 188.712f, 15.088f, 203.8f, 33.7f, 203.8f);
    p.lineTo(262.1f, 203.9f);
    p.cubicTo(276.0f, 203.9f, 287.9f, 212.3f, 293.1f, 224.3f);
    p.lineTo(pointA);
}

void addOuterEdge(juce::Path& p)
{
    // The same outline 1.4 px further out: the corner radius grows from 33.7 to 35.1, and the top
    // starts at -1.4.
    p.startNewSubPath(-1.4f, -20.0f);
    p.lineTo(-1.4f, 170.1f);
    p.cubicTo(-1.4f, 189.485f, 14.315f, 205.2f, 33.7f, 205.2f);
    p.lineTo(262.1f, 205.3f);
    p.cubicTo(275.1f, 205.3f, 286.7f, 212.9f, 291.82f, 224.87f);
    p.lineTo(300.648f, 244.572f);
    // Unlike the inner edge's straight run to A, the outer edge curves through Q and R and ends at
    // B, 8.71 px left of A.
    p.cubicTo(pointQ, pointR, pointB);
}

struct BayPaths
{
    juce::Path innerEdge, outerEdge, bay, panel, rim, wedge;
};

BayPaths makeBayPaths()
{
    BayPaths b;
    addInnerEdge(b.innerEdge);
    addOuterEdge(b.outerEdge);

    // The bay is the region left of and below the outer edge, closed off past the left and top at
    // -20.
    addOuterEdge(b.bay);
    b.bay.lineTo(-20.0f, 360.0f);
    b.bay.lineTo(-20.0f, -20.0f);
    b.bay.closeSubPath();

    auto& panel = b.panel;
    // The panel is everything above and right of the inner edge, tracing that edge backwards out
    // to x = 1180.
    panel.startNewSubPath(-20.0f, -20.0f);
    panel.lineTo(1180.0f, -20.0f);
    panel.lineTo(1180.0f, 360.0f);
    panel.lineTo(pointA);
    panel.lineTo(293.1f, 224.3f);
    panel.cubicTo(287.9f, 212.3f, 276.0f, 203.9f, 262.1f, 203.9f);
    panel.lineTo(33.7f, 203.8f);
    panel.cubicTo(15.088f, 203.8f, 0.0f, 188.712f, 0.0f, 170.1f);
    panel.lineTo(0.0f, -20.0f);
    panel.closeSubPath();

    // The rim is the strip between the two edges: the inner edge forwards, then the outer edge
    // reversed.
    addInnerEdge(b.rim);
    b.rim.lineTo(pointB);
    b.rim.cubicTo(pointR, pointQ, { 300.648f, 244.572f });
    b.rim.lineTo(291.82f, 224.87f);
    b.rim.cubicTo(286.7f, 212.9f, 275.1f, 205.3f, 262.1f, 205.3f);
    b.rim.lineTo(33.7f, 205.2f);
    b.rim.cubicTo(14.315f, 205.2f, -1.4f, 189.485f, -1.4f, 170.1f);
    b.rim.lineTo(-1.4f, -20.0f);
    b.rim.closeSubPath();

    // The wedge is bounded by P, A, B and the outer curve back through R and Q to P; it is drawn
    // only where it overlaps the rim.
    b.wedge.startNewSubPath(pointP);
    b.wedge.lineTo(pointA);
    b.wedge.lineTo(pointB);
    b.wedge.cubicTo(pointR, pointQ, pointP);
    b.wedge.closeSubPath();
    return b;
}

// toPixels: this bay's coordinates to the render's pixels.
void drawBay(juce::Graphics& g, const BayPaths& b, const juce::Image& texture, const juce::AffineTransform& toPixels)
{
    g.setGradientFill(vertical(juce::Colour(0xff6c7376), 160.0f, juce::Colour(0xff7d8487), 329.0f));
    g.fillPath(b.rim);

    {
        juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(b.bay);
        // The texture is offset by (-1, 1) inside the bay, so the floor does not line up exactly
        // with the panel's grain.
        qn01::drawFaceplateTexture(g, texture, { -1, 1 }, toPixels);
        g.setGradientFill(vertical(juce::Colours::white.withAlpha(0.035f), 200.0f, argb(0xff72797b, 0.075f), 329.0f));
        g.fillAll();
    }
    {
        juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(b.rim);
        // The rim and wedge clips intersect, so red shows only where both cover. The gradient then
        // darkens it from P toward (330.5, 307.8).
        g.reduceClipRegion(b.wedge);
        g.setColour(RackPalette::alertRed);
        g.fillAll();
        juce::ColourGradient shade(juce::Colours::black.withAlpha(0.45f), pointP, juce::Colours::transparentBlack,
                                   { 330.512f, 307.8f }, false);
        shade.addColour(0.35, juce::Colours::black.withAlpha(0.16f));
        g.setGradientFill(shade);
        g.fillAll();
    }
    // The panel's shadows, on the rim and on the bay's floor.
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.58f), 1, { 0, 1 } }, b.panel, b.rim, toPixels);
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.2f), 2, { 0, 1 } }, b.panel, b.rim, toPixels);
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.3f), 2, { 0, 1 } }, b.panel, b.bay, toPixels);
    {
        juce::Graphics::ScopedSaveState clipped(g);
        // Clipped to the panel, each stroke of the inner edge shows only its panel-side half. The
        // wider 3.1 px stroke goes over the 2.25 px one.
        g.reduceClipRegion(b.panel);
        g.setGradientFill({ argb(0xff929b9e, 0.68f), 0.0f, 160.0f, argb(0xff7f898d, 0.6f), 340.0f, 329.0f, false });
        g.strokePath(b.innerEdge, juce::PathStrokeType(2.25f));
        juce::ColourGradient lit(argb(0xffa7b0b3, 0.88f), 0.0f, 160.0f, argb(0xff879396, 0.82f), 340.0f, 329.0f, false);
        lit.addColour(0.5, argb(0xff98a3a6, 0.86f));
        g.setGradientFill(lit);
        g.strokePath(b.innerEdge, juce::PathStrokeType(3.1f));
    }
    {
        juce::Graphics::ScopedSaveState clipped(g);
        // Clipped to the bay, the four outer-edge strokes show only their bay side. The last two
        // are shifted by (-0.25, 0.35) to form the highlight.
        g.reduceClipRegion(b.bay);
        g.setColour(argb(0xffb7bec0, 0.54f));
        g.strokePath(b.outerEdge, juce::PathStrokeType(2.1f));
        g.setGradientFill(vertical(argb(0xffc2c8c8, 0.88f), 203.8f, argb(0xffa1abad, 0.78f), 329.0f));
        g.strokePath(b.outerEdge, juce::PathStrokeType(3.0f));
        const auto shift = juce::AffineTransform::translation(-0.25f, 0.35f);
        g.setGradientFill(vertical(argb(0xffedf0e9, 0.13f), 203.8f, argb(0xffedf0e9, 0.035f), 329.0f));
        g.strokePath(b.outerEdge, juce::PathStrokeType(2.15f), shift);
        juce::ColourGradient glint = vertical(argb(0xfff3f5ed, 0.66f), 203.8f, argb(0xfff3f5ed, 0.27f), 329.0f);
        glint.addColour(0.33, argb(0xfff3f5ed, 0.57f));
        g.setGradientFill(glint);
        g.strokePath(b.outerEdge, juce::PathStrokeType(1.05f), shift);
    }
}
} // namespace

void drawFaceplate(juce::Graphics& g, const juce::Image& texture)
{
    // The paths are built once, on the first call, and reused by every later render.
    static const BayPaths bay = makeBayPaths();
    const auto toPixels = qn01::faceplateToPixels(g);
    drawBay(g, bay, texture, toPixels);
    // The right-hand bay: the same, mirrored and 6.9 px higher.
    const juce::AffineTransform mirror(-1.0f, 0.0f, 1160.0f, 0.0f, 1.0f, -6.9f);
    juce::Graphics::ScopedSaveState mirrored(g);
    g.addTransform(mirror);
    // The mirror is applied first and then toPixels, so the texture and shadow helpers map the
    // mirrored bay's coordinates correctly.
    drawBay(g, bay, texture, mirror.followedBy(toPixels));
}

void QN01Editor::renderFaceplate(juce::Graphics& g)
{
    const auto toPixels = qn01::faceplateToPixels(g);
    // The full faceplate texture goes down first, unshifted, and the bays draw over it.
    qn01::drawFaceplateTexture(g, faceplateTexture, { 0, 0 }, toPixels);
    drawFaceplate(g, faceplateTexture);
    qn01::drawHeaderArtwork(headerArtwork, g, headerTransform, RackPalette::engraving, faceplateTexture, 1);

    for (auto& knob : knobs)
        qn01::drawKnobBed(g, qn01::knobBedOf(knob), toPixels);

    g.setColour(RackPalette::engraving.withAlpha(0.55f));
    // Two engraved rules, each 1.2 px wide and 74 px tall, at x = 434.4 and x = 717.9.
    g.fillRect(juce::Rectangle<float>(434.4f, 218.0f, 1.2f, 74.0f));
    g.fillRect(juce::Rectangle<float>(717.9f, 218.0f, 1.2f, 74.0f));

    qn01::drawFooterLogo(g, footerArtwork);

    g.setColour(RackPalette::engraving);
    g.setFont(qn01::mediumFont(11.0f));
    const auto source = sourceSwitch.getBounds();
    // The caption is 90 px wide, centred on the switch's horizontal centre, at a fixed y of 165.
    g.drawText("SIDECHAIN", juce::Rectangle<int>(source.getX() + source.getWidth() / 2 - 45, 165, 90, 15),
               juce::Justification::centred, true);
    const auto adaptive = adaptiveSwitch.getBounds();
    // The caption sits 6 px below the switch and matches its width.
    g.drawText("ADAPTIVE", juce::Rectangle<int>(adaptive.getX(), adaptive.getBottom() + 6, adaptive.getWidth(), 16),
               juce::Justification::centred, true);
    qn01::drawMeterCaptions(g);

    // The top shading covers the whole editor, over everything drawn so far.
    qn01::drawTopShading(g, getLocalBounds().toFloat());
    qn01::drawScreenWindow(g, toPixels);
    // Last, as the meters were drawn over the faceplate: paint adds only their lights.
    qn01::drawEditorLedMeterBodies(g, lookAndFeel.monoFont(10.0f));
}
