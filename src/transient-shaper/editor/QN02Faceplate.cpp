// The QN-02 faceplate: the static steel with its recessed lower bay, knob beds, engravings
// and artwork rendered once per physical scale, then the live meters and the screen.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "ui/faceplate/FaceplateLayers.h"
#include "ui/faceplate/KnobBeds.h"
#include "ui/faceplate/PathShadow.h"
#include "ui/faceplate/TextureCache.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"

namespace
{
// The bay's outer outline and its inner edge. Both run below the panel's bottom edge.
juce::Path bayOutline()
{
    // Faceplate units: the cubic corners round off the bay's flat top, which runs at y 204.8 from
    // x 390.7 to 763.3.
    juce::Path p;
    p.startNewSubPath(301.07f, 360.0f);
    p.lineTo(359.712f, 225.3f);
    p.cubicTo(364.912f, 213.3f, 376.812f, 204.8f, 390.712f, 204.8f);
    p.lineTo(763.336f, 204.8f);
    p.cubicTo(777.236f, 204.8f, 789.136f, 213.3f, 794.436f, 225.3f);
    p.lineTo(854.25f, 360.0f);
    p.closeSubPath();
    return p;
}

juce::Path bayInnerEdge()
{
    juce::Path p;
    // Lies inside the outline: 1.4 units lower at the top (206.2) and 8.71 units in at the left
    // foot (309.78 against 301.07).
    p.startNewSubPath(309.78f, 360.0f);
    p.cubicTo(320.4f, 336.0f, 345.012f, 262.0f, 355.562f, 238.0f);
    p.lineTo(361.062f, 226.0f);
    p.cubicTo(366.112f, 214.0f, 377.612f, 206.2f, 391.312f, 206.2f);
    p.lineTo(762.736f, 206.2f);
    p.cubicTo(776.436f, 206.2f, 787.936f, 214.0f, 793.086f, 226.0f);
    p.lineTo(798.686f, 238.0f);
    p.cubicTo(809.236f, 262.0f, 833.6f, 336.0f, 845.54f, 360.0f);
    p.closeSubPath();
    return p;
}

// first with second cut out (even-odd).
juce::Path cutOut(const juce::Path& first, const juce::Path& second)
{
    juce::Path p(first);
    p.addPath(second);
    // With even-odd filling, the region the two paths share becomes a hole. This gives the outside
    // (rectangle minus bay) and the rim (outline minus inner edge).
    p.setUsingNonZeroWinding(false);
    return p;
}

juce::ColourGradient verticalGradient(juce::Colour top, juce::Colour bottom)
{
    // Shades vertically from y 205 to y 329; beyond those rows the end colours continue unchanged.
    return juce::ColourGradient(top, 0.0f, 205.0f, bottom, 0.0f, 329.0f, false);
}

void drawBayFoot(juce::Graphics& g, const juce::Path& rim, std::array<juce::Point<float>, 3> corners)
{
    juce::Path triangle;
    triangle.addTriangle(corners[0], corners[1], corners[2]);
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(rim);
    // Clipped to both the rim and the triangle, so the red shows only where the foot overlaps the
    // rim.
    g.reduceClipRegion(triangle);
    g.setColour(RackPalette::alertRed);
    g.fillPath(triangle);
    // The shade fades out 55% of the way along the first edge. The stop at 0.35/0.55 ≈ 0.636 puts
    // its 0.16-alpha point at 35% of that edge.
    const auto end = corners[0] + (corners[1] - corners[0]) * 0.55f;
    juce::ColourGradient shade(juce::Colours::black.withAlpha(0.45f), corners[0], juce::Colours::transparentBlack, end,
                               false);
    shade.addColour(0.35 / 0.55, juce::Colours::black.withAlpha(0.16f));
    g.setGradientFill(shade);
    g.fillPath(triangle);
}

void drawLowerBay(juce::Graphics& g, const juce::Image& texture)
{
    const auto outline = bayOutline();
    const auto inner = bayInnerEdge();
    juce::Path outside;
    // A rectangle larger than the panel; once the outline is cut out of it, it covers everything
    // outside the bay.
    outside.addRectangle(-20.0f, -20.0f, 1200.0f, 380.0f);
    outside = cutOut(outside, outline);
    const auto rim = cutOut(outline, inner);
    const auto toPixels = qn01::faceplateToPixels(g);

    {
        // The floor: the steel again, offset so it reads as recessed.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(inner);
        qn01::drawFaceplateTexture(g, texture, { -1, 1 }, toPixels);
        g.setGradientFill(
            verticalGradient(juce::Colours::white.withAlpha(0.035f), juce::Colour(0xff72797b).withAlpha(0.075f)));
        g.fillPath(inner);
    }
    g.setGradientFill(verticalGradient(juce::Colour(0xff6c7376), juce::Colour(0xff7d8487)));
    g.fillPath(rim);

    // Each foot joins the inner edge's bend at y 238 to the start points of the outline and the
    // inner edge at y 360.
    drawBayFoot(g, rim, { { { 354.1621f, 238.0f }, { 301.07f, 360.0f }, { 309.78f, 360.0f } } });
    drawBayFoot(g, rim, { { { 800.05566f, 238.0f }, { 854.25f, 360.0f }, { 845.54f, 360.0f } } });

    // The outside's shadows, on the rim and on the floor.
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.58f), 1, { 0, 1 } }, outside, rim, toPixels);
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.2f), 2, { 0, 1 } }, outside, rim, toPixels);
    qn01::drawPathShadow(g, { juce::Colours::black.withAlpha(0.3f), 2, { 0, 1 } }, outside, inner, toPixels);
    {
        // The lit outer lip.
        juce::Graphics::ScopedSaveState state(g);
        // Clipped to the outside, so only the outer half of the 3.1-unit stroke shows as the lip.
        g.reduceClipRegion(outside);
        auto lip =
            verticalGradient(juce::Colour(0xffa7b0b3).withAlpha(0.88f), juce::Colour(0xff879396).withAlpha(0.82f));
        lip.addColour(0.5, juce::Colour(0xff98a3a6).withAlpha(0.86f));
        g.setGradientFill(lip);
        g.strokePath(outline, juce::PathStrokeType(3.1f));
    }
    {
        // The bevel highlights along the inner edge.
        juce::Graphics::ScopedSaveState state(g);
        // Clipped to the floor, so only the inward half of each stroke shows.
        g.reduceClipRegion(inner);
        g.setGradientFill(
            verticalGradient(juce::Colour(0xffc2c8c8).withAlpha(0.88f), juce::Colour(0xffa1abad).withAlpha(0.78f)));
        g.strokePath(inner, juce::PathStrokeType(3.0f));
        // The two finer strokes are nudged 0.25 units left and 0.35 units down from the main
        // bevel.
        const auto shifted = juce::AffineTransform::translation(-0.25f, 0.35f);
        g.setGradientFill(
            verticalGradient(juce::Colour(0xffedf0e9).withAlpha(0.13f), juce::Colour(0xffedf0e9).withAlpha(0.035f)));
        g.strokePath(inner, juce::PathStrokeType(2.15f), shifted);
        auto fine =
            verticalGradient(juce::Colour(0xfff3f5ed).withAlpha(0.66f), juce::Colour(0xfff3f5ed).withAlpha(0.27f));
        fine.addColour(0.33, juce::Colour(0xfff3f5ed).withAlpha(0.57f));
        g.setGradientFill(fine);
        g.strokePath(inner, juce::PathStrokeType(1.05f), shifted);
    }
}
} // namespace

// Layers paint in order, each over the last: texture, bay, knob beds, engravings, artwork,
// shading, screen window, meter bodies.
void QN02RackPanel::renderFaceplate(juce::Graphics& g)
{
    const auto toPixels = qn01::faceplateToPixels(g);
    qn01::drawFaceplateTexture(g, faceplateTexture, { 0, 0 }, toPixels);
    drawLowerBay(g, faceplateTexture);

    for (auto& knob : knobs)
        qn01::drawKnobBed(g, qn01::knobBedOf(knob), toPixels);
    // The two selector beds use fixed centres and selectorRadius rather than a knob's own bed.
    for (const auto centre : { juce::Point<float>(427.0f, 255.0f), juce::Point<float>(734.0f, 255.0f) })
        qn01::drawKnobBed(g, { centre, selectorRadius, qn01::knob::gainKnobShadow, true }, toPixels);

    g.setColour(RackPalette::engraving);
    g.setFont(qn01::mediumFont(11.0f));
    g.drawText("TRIGGER", juce::Rectangle<float>(785.0f, 165.0f, 90.0f, 15.0f), juce::Justification::centred, true);
    g.drawText("DELTA", juce::Rectangle<float>(875.0f, 299.0f, 58.0f, 16.0f), juce::Justification::centred, true);

    qn01::drawHeaderArtwork(headerArtwork, g, headerTransform, RackPalette::engraving, faceplateTexture, 2);
    qn01::drawFooterLogo(g, footerArtwork);
    qn01::drawMeterCaptions(g);
    qn01::drawTopShading(g, getLocalBounds().toFloat());
    qn01::drawScreenWindow(g, toPixels);
    // Last, as the meters were drawn over the faceplate: paint adds only their lights.
    qn01::drawEditorLedMeterBodies(g, lookAndFeel.monoFont(10.0f));
}

qn01::SharedFaceplate& QN02RackPanel::sharedFaceplate()
{
    // One function-local instance shared by every panel, created on first use.
    static qn01::SharedFaceplate faceplate;
    return faceplate;
}

void QN02RackPanel::paint(juce::Graphics& g)
{
    // The cached faceplate goes down first; the meter lights and the screen paint over it.
    sharedFaceplate().draw(g, getLocalBounds(), [this](juce::Graphics& r) { renderFaceplate(r); });
    follow.drawMeterLights(g);
    // Part by part: a repaint's clip of a few small rectangles costs far less that way.
    qn01::forEachClipPart(g, ScreenLayout::bezel.expanded(2), [this, &g] { paintScreen(g); });
}

void QN02RackPanel::paintOverChildren(juce::Graphics& g)
{
    // Runs after the child components have painted, so the overlay and its screen sit above them.
    qn01::drawScreenOverlay(g, *this, [this](juce::Graphics& screen) { paintScreen(screen); });
}
