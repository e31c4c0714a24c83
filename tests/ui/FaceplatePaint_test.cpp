/*
 * Tests the faceplate's painted layers at one or more physical scales by painting into a canvas
 * the size of the 1160 x 329 plate times the scale, under a matching scale transform, then reading
 * pixels back at faceplate coordinates. FaceplateCache is checked for when it re-renders and for
 * drawing the same pixels whether its image is RGB or ARGB. The knob beds are checked for where
 * they go, whether they have a collar, and whether cached shadows match the direct drawing. The
 * top shading, footer logo and meter captions are checked for their colours and the places they
 * land. Artwork comes from the committed files through artworkFile.
 */
#include "KitTestSupport.h"
#include "ScreenArtworkFiles.h"

#include "ui/faceplate/FaceplateCache.h"
#include "ui/faceplate/FaceplateLayers.h"
#include "ui/faceplate/KnobBeds.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"

namespace
{
using screentest::artworkFile;
using screentest::sizeOf;

// The plate's size in faceplate units; every canvas is this times the scale, rounded.
constexpr int plateWidth = 1160;
constexpr int plateHeight = 329;

// An opaque RGB canvas filled with one colour, so any layer's ink shows against a known
// background.
juce::Image canvas(float scale, juce::Colour fill = juce::Colours::white)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(plateWidth * scale), juce::roundToInt(plateHeight * scale),
                      true);
    image.clear(image.getBounds(), fill);
    return image;
}

// The pixel under a faceplate point, probed at its pixel's centre.
juce::Colour probe(const juce::Image& image, float scale, juce::Point<float> p)
{
    // Takes a point in faceplate units; the scale maps it to the pixel underneath.
    return kittest::pixelAt(image, scale, p);
}

TEST(FaceplateCache, RendersOncePerPhysicalScale)
{
    // One draw per step, then the expected running totals, which carry over from the steps before.
    struct Step
    {
        float contextScale; // the physical pixel scale of the editor's graphics
        int renders;        // total renders after drawing at it
        float renderedScale;
    };
    // Traced: 1.0 renders (1); 1.0 again reuses it; 2.0 renders (2); 2.0 reuses; back to 1.0
    // renders again (3), so only the last scale is kept; 0.75 is rendered at 1, which the cache
    // already holds (still 3); 1.5 renders (4).
    const Step steps[] = {
        { 1.0f, 1, 1.0f }, { 1.0f, 1, 1.0f }, { 2.0f, 2, 2.0f },
        { 2.0f, 2, 2.0f }, { 1.0f, 3, 1.0f }, { 0.75f, 3, 1.0f }, // below 1 renders (and here reuses) scale 1
        { 1.5f, 4, 1.5f },
    };
    qn01::FaceplateCache cache;
    int rendererCalls = 0;
    for (const auto& s : steps)
    {
        auto target = canvas(s.contextScale, juce::Colours::black);
        juce::Graphics g(target);
        g.addTransform(juce::AffineTransform::scale(s.contextScale));
        // The renderer counts its calls and fills white, so a reused image still shows as white on
        // the black target.
        cache.draw(g, { 0, 0, plateWidth, plateHeight }, [&](juce::Graphics& r) {
            ++rendererCalls;
            r.fillAll(juce::Colours::white);
        });
        EXPECT_EQ(cache.renderCount(), s.renders) << s.contextScale;
        EXPECT_EQ(rendererCalls, s.renders);
        EXPECT_EQ(cache.renderedScale(), s.renderedScale);
        // The cached image is the plate times the rendered scale, e.g. 1160 x 1.5 = 1740 pixels
        // wide at step 1.5.
        EXPECT_EQ(cache.getImage().getWidth(), juce::roundToInt(plateWidth * s.renderedScale));
        EXPECT_EQ(cache.getImage().getHeight(), juce::roundToInt(plateHeight * s.renderedScale));
        // The centre pixel turns white only if the cached image was actually drawn, whether it was
        // just rendered or reused.
        EXPECT_EQ(target.getPixelAt(target.getWidth() / 2, target.getHeight() / 2), juce::Colours::white);
    }
    // After invalidate, drawing at scale 1, the scale already held, still renders, which makes it
    // the fifth render.
    cache.invalidate();
    auto target = canvas(1.0f);
    juce::Graphics g(target);
    cache.draw(g, { 0, 0, plateWidth, plateHeight }, [](juce::Graphics&) {});
    EXPECT_EQ(cache.renderCount(), 5);
}

// The shared layers and the committed artwork: what both editors' faceplates are made of.
void renderSharedFaceplate(juce::Graphics& g, const juce::Image& texture, const qn01::PathPair& footer)
{
    // The texture goes first at the origin; each later call paints over the ones before it, and
    // the screen window is drawn last.
    g.drawImageAt(texture, 0, 0);
    qn01::knob::ShadowCache shadows;
    qn01::drawKnobBed(g, shadows, { { 75.0f, 115.0f }, 37.5f, qn01::knob::flutedKnobShadow, true });
    qn01::drawKnobBed(g, shadows, { { 1065.67f, 263.67f }, 24.426f, qn01::knob::gainKnobShadow, true });
    qn01::drawFooterLogo(g, footer);
    qn01::drawMeterCaptions(g);
    qn01::drawTopShading(g, { 0.0f, 0.0f, 1160.0f, 329.0f });
    qn01::drawScreenWindow(g);
}

// The faceplate is opaque: in the editor's opaque window an RGB cache draws exactly what an
// ARGB one does (where the resampled texture leaves an edge pixel partly covered, both end
// up blended with black).
TEST(FaceplateCache, OpaqueImageDrawsLikeAnImageWithAlpha)
{
    const auto textureFile = artworkFile("qn02", "StainlessFineHorizontal.png");
    // Made from the committed texture file's bytes and its size.
    const auto texture = qn01::makeFaceplateTexture(textureFile.getData(), sizeOf(textureFile));
    qn01::PathPair footer;
    const auto footerFile = artworkFile("qn02", "Korvale_footer.svg");
    qn01::loadFooterArtwork(footer, footerFile.getData(), sizeOf(footerFile));
    // Stops here if the footer did not load, because an empty logo would leave the comparison
    // without the logo in it.
    ASSERT_FALSE(footer.outline.isEmpty());

    for (const float scale : { 1.0f, 2.0f })
    {
        // Index 0 is drawn through an RGB cache and index 1 through an ARGB cache, each onto a
        // black canvas.
        juce::Image drawn[2];
        const juce::Image::PixelFormat formats[] = { juce::Image::RGB, juce::Image::ARGB };
        for (int i = 0; i < 2; ++i)
        {
            qn01::FaceplateCache cache(formats[i]);
            drawn[i] = canvas(scale, juce::Colours::black); // the editor's opaque window
            juce::Graphics g(drawn[i]);
            g.addTransform(juce::AffineTransform::scale(scale));
            cache.draw(g, { 0, 0, plateWidth, plateHeight },
                       [&](juce::Graphics& r) { renderSharedFaceplate(r, texture, footer); });
        }
        // Counts exact pixel mismatches; no tolerance is allowed.
        int differing = 0;
        for (int y = 0; y < drawn[0].getHeight(); ++y)
            for (int x = 0; x < drawn[0].getWidth(); ++x)
                differing += drawn[0].getPixelAt(x, y) == drawn[1].getPixelAt(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0) << scale;
        EXPECT_EQ(drawn[0].getPixelAt(5, 5).getAlpha(), 255);
    }
}

TEST(KnobBeds, PlaceAndKindFollowTheKnob)
{
    // The knobs sit in a parent the size of the plate, so their bounds are plate coordinates.
    juce::Component editor;
    editor.setSize(plateWidth, plateHeight);
    struct Case
    {
        const char* property; // nullptr: a plain knob
        juce::Rectangle<int> bounds;
        juce::Point<float> centre;
        float radius;
        int kind;
        bool collar;
    };
    // For the primary and plain knobs the expected centre is the middle of the bounds, e.g. 500 +
    // 50 / 2 = 525 and 230 + 60 / 2 = 260; the gain knob's centre is not the middle of its bounds.
    const Case cases[] = {
        { "qnGainKnob", { 1036, 234, 60, 60 }, { 1065.67f, 263.67f }, 24.426f, qn01::knob::gainKnobShadow, true },
        { "qnPrimary", { 30, 70, 90, 89 }, { 75.0f, 114.5f }, 37.5f, qn01::knob::flutedKnobShadow, true },
        { nullptr, { 500, 230, 50, 60 }, { 525.0f, 260.0f }, 18.0f, qn01::knob::plainKnobShadow, false },
    };
    for (const auto& c : cases)
    {
        juce::Slider knob(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // A plain knob has no property set; the other two each set one boolean property, and that
        // property picks the shadow kind and the collar.
        if (c.property != nullptr)
            knob.getProperties().set(c.property, true);
        editor.addAndMakeVisible(knob);
        knob.setBounds(c.bounds);
        const auto bed = qn01::knobBedOf(knob);
        EXPECT_NEAR(bed.centre.x, c.centre.x, 1.0e-3f) << c.bounds.toString();
        EXPECT_NEAR(bed.centre.y, c.centre.y, 1.0e-3f) << c.bounds.toString();
        EXPECT_NEAR(bed.radius, c.radius, 1.0e-3f);
        EXPECT_EQ(bed.shadowKind, c.kind);
        EXPECT_EQ(bed.collar, c.collar);
        // Detached before the slider goes out of scope at the end of the iteration, so the parent
        // holds only the current case's knob.
        editor.removeChildComponent(&knob);
    }
}

// Just outside the knob's well: the steel collar where there is one, the lighter steel plate
// under a soft shadow where there is none.
TEST(KnobBeds, CollarOnlyWhereTheBedHasOne)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        for (const bool collar : { true, false })
        {
            // On red, grey steel shows red about equal to blue, while the bare plate shows red far
            // above blue.
            auto image = canvas(scale, juce::Colour(0xffd02020)); // a red plate: steel is grey
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::knob::ShadowCache shadows;
            const qn01::KnobBed bed { { 200.0f, 150.0f }, 30.0f, qn01::knob::flutedKnobShadow, collar };
            qn01::drawKnobBed(g, shadows, bed);
            // Probed 1.3 units outside the 30-unit well, straight above the centre, at y = 118.7.
            const auto ring = probe(image, scale, { 200.0f, 150.0f - 30.0f - 1.3f }); // in the collar's band
            // The collar must be near grey, with red minus blue under 12; without a collar the
            // shadowed red plate must keep red minus blue above 60, down from 0xd0 - 0x20 = 176
            // unshadowed.
            const auto redness = ring.getRed() - ring.getBlue();
            if (collar)
                EXPECT_LT(std::abs(redness), 12) << scale << " " << ring.toDisplayString(true);
            else
                EXPECT_GT(redness, 60) << scale << " " << ring.toDisplayString(true);
            // The shadow darkens the plate well beyond the collar.
            EXPECT_LT(probe(image, scale, { 200.0f, 150.0f - 36.0f }).getRed(), 0xd0) << scale;
        }
    }
}

TEST(FaceplateLayers, TopShadingFallsOffOverTheTopSixtyTwoPercent)
{
    struct Case
    {
        float y;
        int expected; // a white plate's grey level
    };
    // Black at 0.13 at the top, 0.065 at 30 %, 0.02 at 60 %, nothing from 62 % down.
    const Case cases[] = { { 0.5f, 222 }, { 61.2f, 239 }, { 122.4f, 250 }, { 210.0f, 255 }, { 328.5f, 255 } };
    // Tolerance of 2 grey levels; e.g. black at 0.13 over white gives 255 x 0.87, about 222, at
    // the top, and 62 % of 329 is about 204, so the rows at 210 and 328.5 stay 255.
    for (const float scale : { 1.0f, 2.0f })
    {
        auto image = canvas(scale);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::drawTopShading(g, { 0.0f, 0.0f, 1160.0f, 329.0f });
        }
        // Probed at x = 300 only; the cases vary only y.
        for (const auto& c : cases)
            EXPECT_NEAR(probe(image, scale, { 300.0f, c.y }).getRed(), c.expected, 2) << scale << " y " << c.y;
    }
}

TEST(FaceplateLayers, FooterLogoAccentInRedRestEngravedAndEmptyLogoDrawsNothing)
{
    qn01::PathPair footer;
    const auto footerFile = artworkFile("qn01", "Korvale_footer.svg");
    qn01::loadFooterArtwork(footer, footerFile.getData(), sizeOf(footerFile));
    ASSERT_FALSE(footer.accent.isEmpty());

    // A point well inside the accent, and one well inside the outline outside the accent.
    const auto deepInside = [](const juce::Path& p, juce::Point<float> q) {
        for (const auto& d : { juce::Point<float>(0.6f, 0.0f), { -0.6f, 0.0f }, { 0.0f, 0.6f }, { 0.0f, -0.6f } })
            if (! p.contains(q + d))
                return false;
        return true;
    };
    juce::Point<float> accentPoint, engravedPoint;
    bool haveAccent = false, haveEngraved = false;
    const auto b = footer.outline.getBounds();
    // Scans the outline's bounds row by row in quarter-unit steps and keeps the first point of
    // each kind.
    for (float y = b.getY(); y < b.getBottom(); y += 0.25f)
        for (float x = b.getX(); x < b.getRight(); x += 0.25f)
        {
            const juce::Point<float> q(x, y);
            if (! haveAccent && deepInside(footer.accent, q))
                accentPoint = q, haveAccent = true;
            // The engraved point must be off the accent both at itself and one unit below it, so
            // the probed pixel takes no accent colour.
            if (! haveEngraved && deepInside(footer.outline, q) && ! footer.accent.contains(q)
                && ! footer.accent.contains(q + juce::Point<float>(0.0f, 1.0f)))
                engravedPoint = q, haveEngraved = true;
        }
    ASSERT_TRUE(haveAccent && haveEngraved);

    for (const float scale : { 1.0f, 2.0f })
    {
        auto image = canvas(scale);
        auto empty = canvas(scale);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::drawFooterLogo(g, footer);
            juce::Graphics e(empty);
            e.addTransform(juce::AffineTransform::scale(scale));
            // A default PathPair is the empty logo; drawing it must leave the white canvas as it
            // was.
            qn01::drawFooterLogo(e, {});
        }
        const auto red = probe(image, scale, accentPoint);
        // The accent must be clearly red, with red more than 60 above green.
        EXPECT_GT(red.getRed(), red.getGreen() + 60) << scale << " " << red.toDisplayString(true);
        const auto engraved = probe(image, scale, engravedPoint);
        // The engraved part must read dark against the white canvas.
        EXPECT_LT(kittest::brightness(engraved), 0.45f) << scale << " " << engraved.toDisplayString(true);
        // Read at the rounded pixel, not through probe, and compared for exact white.
        EXPECT_EQ(empty.getPixelAt(juce::roundToInt(accentPoint.x * scale), juce::roundToInt(accentPoint.y * scale)),
                  juce::Colours::white);
    }
}

TEST(FaceplateLayers, MeterCaptionsUnderEachMeter)
{
    // Two 40 x 14 caption boxes at y = 300; together they span x 977.24 to 1150.44.
    const juce::Rectangle<float> boxes[] = { { 977.24f, 300.0f, 40.0f, 14.0f }, { 1110.44f, 300.0f, 40.0f, 14.0f } };
    for (const float scale : { 1.0f, 2.0f })
    {
        auto image = canvas(scale);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::drawMeterCaptions(g);
        }
        juce::Rectangle<int> ink;
        // Ink here is any pixel under half brightness, so it works on the RGB canvas, which has no
        // alpha to test.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (kittest::brightness(image.getPixelAt(x, y)) < 0.5f)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        ASSERT_FALSE(ink.isEmpty());
        // Ink in both boxes (centred in them) and nowhere else.
        EXPECT_TRUE((boxes[0].getUnion(boxes[1]) * scale).contains(ink.toFloat())) << ink.toString();
        for (const auto& box : boxes)
        {
            // Each box is scaled and rounded outwards to whole pixels, and the search ends at the
            // first dark pixel.
            const auto area = (box * scale).getSmallestIntegerContainer();
            bool found = false;
            for (int y = area.getY(); y < area.getBottom() && ! found; ++y)
                for (int x = area.getX(); x < area.getRight() && ! found; ++x)
                    found = kittest::brightness(image.getPixelAt(x, y)) < 0.5f;
            EXPECT_TRUE(found) << scale << " " << box.toString();
        }
    }
}

// The module's resampled knob shadows, blitted into place, draw what each bed draws directly:
// beds of every kind at whole, half and odd positions, at integer and fractional scales.
TEST(KnobBeds, ResampledShadowsDrawLikeTheDirectDrawing)
{
    // The second fluted bed is exactly 225 units from the first, and the second plain bed sits at
    // fractional coordinates, so both whole-pixel and sub-pixel placement of the resampled shadow
    // are compared.
    const qn01::KnobBed beds[] = {
        { { 75.0f, 114.5f }, 37.5f, qn01::knob::flutedKnobShadow, true },
        { { 300.0f, 114.5f }, 37.5f, qn01::knob::flutedKnobShadow, true }, // the same a whole pixel away
        { { 525.0f, 260.0f }, 18.0f, qn01::knob::plainKnobShadow, false },
        { { 626.3f, 260.7f }, 18.0f, qn01::knob::plainKnobShadow, false },
        { { 1065.67f, 263.67f }, 24.426f, qn01::knob::gainKnobShadow, true },
    };
    // 1.5 adds a fractional scale, where shadow pixels no longer line up with plate units.
    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        juce::Image drawn[2];
        for (int i = 0; i < 2; ++i)
        {
            drawn[i] = canvas(scale, juce::Colour(0xffb8bcc0));
            juce::Graphics g(drawn[i]);
            g.addTransform(juce::AffineTransform::scale(scale));
            // The same leftover half-transparent colour is set before both variants, so if either
            // path takes it up differently from the other, the pixels differ.
            g.setColour(juce::Colours::white.withAlpha(0.8f)); // a renderer's colour left over: its opacity
            qn01::knob::ShadowCache shadows;
            for (const auto& bed : beds)
                if (i == 0)
                    qn01::drawKnobBed(g, shadows, bed);
                else
                    qn01::drawKnobBed(g, bed, juce::AffineTransform::scale(scale));
        }
        // The largest colourDistance over all pixels may be at most 2.
        int largest = 0;
        for (int y = 0; y < drawn[0].getHeight(); ++y)
            for (int x = 0; x < drawn[0].getWidth(); ++x)
                largest =
                    std::max(largest, kittest::colourDistance(drawn[0].getPixelAt(x, y), drawn[1].getPixelAt(x, y)));
        EXPECT_LE(largest, 2) << scale;
        // The shadows are there: darker than the plate beside a knob.
        EXPECT_LT(probe(drawn[1], scale, { 75.0f, 114.5f + 45.0f }).getRed(), 0xb8) << scale;
    }
}
} // namespace
