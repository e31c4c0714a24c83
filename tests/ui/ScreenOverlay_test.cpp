#include "KitTestSupport.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"

namespace
{
TEST(ResampleTable, MapsAboutTheCentreAndStaysInside)
{
    const auto same = qn01::makeResampleTable(5, 2.5f, 1.0f);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(same[static_cast<size_t>(i)].index, std::min(i, 3)) << i;
        EXPECT_NEAR(same[static_cast<size_t>(i)].fraction, i == 4 ? 0.999f : 0.0f, 1.0e-4f) << i;
    }
    // Magnified about the middle of 100 pixels: pixel 0 samples a little inside, the centre
    // stays, the last pixel samples a little inside too.
    const auto big = qn01::makeResampleTable(100, 50.0f, 1.0042f);
    EXPECT_NEAR(static_cast<float>(big[0].index) + big[0].fraction, (0.5f - 50.0f) / 1.0042f + 49.5f, 1.0e-4f);
    EXPECT_NEAR(static_cast<float>(big[50].index) + big[50].fraction, 0.5f / 1.0042f + 49.5f, 1.0e-4f);
    EXPECT_LE(big[99].index, 98);
    // Shrunk: the edges would sample outside and are clamped.
    const auto small = qn01::makeResampleTable(100, 50.0f, 0.9958f);
    EXPECT_EQ(small[0].index, 0);
    EXPECT_EQ(small[0].fraction, 0.0f);
    EXPECT_EQ(small[99].index, 98);
    EXPECT_NEAR(small[99].fraction, 0.999f, 1.0e-4f);
}

juce::Image blank(int w, int h)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), juce::Colours::white);
    return image;
}

TEST(ScreenFringe, UniformOrTinySnapshotsDrawNoFringe)
{
    const juce::Rectangle<float> destination(420.0f, 40.0f, 60.0f, 40.0f);
    for (const auto& fill : { juce::Colours::transparentBlack, RackPalette::screenInk })
    {
        juce::Image snapshot(juce::Image::ARGB, 60, 40, true);
        snapshot.clear(snapshot.getBounds(), fill);
        auto image = blank(800, 200);
        {
            juce::Graphics g(image);
            qn01::filterScreenSnapshot(g, snapshot, destination, { 30.0f, 20.0f });
        }
        EXPECT_TRUE(korvale::test::samePixels(image, blank(800, 200)));
    }
    juce::Image line(juce::Image::ARGB, 1, 40, true);
    line.clear({ 0, 0, 1, 20 }, RackPalette::screenInk);
    auto image = blank(800, 200);
    {
        juce::Graphics g(image);
        qn01::filterScreenSnapshot(g, line, { 420.0f, 40.0f, 1.0f, 40.0f }, { 0.5f, 20.0f });
    }
    EXPECT_TRUE(korvale::test::samePixels(image, blank(800, 200)));
}

// An editor-like host: the screen window under a page with one ink bar right of the centre
// and a child widget (a solid ink block) left of it; the overlay over both.
struct Host : juce::Component
{
    struct Block : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(RackPalette::screenInk); }
    };

    Host()
    {
        setSize(1160, 329);
        block.setBounds(450, 80, 12, 40);
        addAndMakeVisible(block);
        page = [this](juce::Graphics& g) {
            ++pagePaints;
            g.setColour(RackPalette::screenInk);
            g.fillRect(700, 60, 8, 80);
        };
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::grey);
        qn01::drawScreenWindow(g);
        page(g);
    }
    void paintOverChildren(juce::Graphics& g) override
    {
        if (overlay)
            qn01::drawScreenOverlay(g, *this, page);
    }

    Block block;
    std::function<void(juce::Graphics&)> page;
    bool overlay = true;
    int pagePaints = 0;
};

float redMinusBlue(juce::Colour c)
{
    return c.getFloatRed() - c.getFloatBlue();
}

TEST(ScreenOverlay, FringeAndGlassLeaveTheScreenReadable)
{
    for (float scale : { 1.0f, 2.0f })
    {
        Host host;
        const auto view = ScreenLayout::bezel;
        host.overlay = false;
        const auto plain = host.createComponentSnapshot(view, true, scale);
        host.overlay = true;
        const auto shown = host.createComponentSnapshot(view, true, scale);
        const auto at = [&](const juce::Image& image, float x, float y) {
            return kittest::pixelAt(image, scale,
                                    { x - static_cast<float>(view.getX()), y - static_cast<float>(view.getY()) });
        };

        // Ink stays ink: the middle of the bar and of the child block are still dark (the
        // glass's sheen and streaks lift them a little).
        EXPECT_LT(kittest::brightness(at(shown, 704.0f, 100.0f)), 0.25f) << scale;
        EXPECT_LT(kittest::brightness(at(shown, 456.0f, 100.0f)), 0.25f) << scale;
        // Open screen changes by the glass alone: a little, never enough to hide the page.
        const auto open = at(shown, 600.0f, 120.0f), openPlain = at(plain, 600.0f, 120.0f);
        EXPECT_LT(std::abs(kittest::brightness(open) - kittest::brightness(openPlain)), 0.12f) << scale;
        EXPECT_GT(kittest::brightness(open) - kittest::brightness(at(shown, 704.0f, 100.0f)), 0.5f) << scale;

        // Right of centre: red just outside the bar's far edge, blue just inside its near edge.
        const auto outer = at(shown, 708.2f, 100.0f), outerPlain = at(plain, 708.2f, 100.0f);
        const auto inner = at(shown, 699.6f, 100.0f), innerPlain = at(plain, 699.6f, 100.0f);
        EXPECT_GT(redMinusBlue(outer) - redMinusBlue(outerPlain), 0.02f)
            << outer.toDisplayString(true) << " at " << scale;
        EXPECT_LT(redMinusBlue(inner) - redMinusBlue(innerPlain), -0.02f)
            << inner.toDisplayString(true) << " at " << scale;
        // Left of centre the child block gets the mirror image: red on its left side.
        const auto childOuter = at(shown, 449.6f, 100.0f), childOuterPlain = at(plain, 449.6f, 100.0f);
        EXPECT_GT(redMinusBlue(childOuter) - redMinusBlue(childOuterPlain), 0.02f) << scale;
    }
}

TEST(ScreenOverlay, ClipAwayFromTheScreenDrawsNothing)
{
    Host host;
    auto image = blank(300, 300);
    {
        juce::Graphics g(image);
        g.reduceClipRegion(0, 0, 300, 300); // the faceplate's left corner, far from the bezel
        qn01::drawScreenOverlay(g, host, host.page);
    }
    EXPECT_EQ(host.pagePaints, 0);
    EXPECT_TRUE(korvale::test::samePixels(image, blank(300, 300)));
}
} // namespace

namespace fringe
{
// The fringe filter as first written (every pixel, float alpha, juce::Colour), kept as the
// reference the faster filter must equal.
juce::Image referenceFringe(const juce::Image& snapshot, juce::Point<float> centre)
{
    const auto n = snapshot.getWidth(), h = snapshot.getHeight();
    std::vector<float> alpha(static_cast<size_t>(n * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n; ++x)
            alpha[static_cast<size_t>(y * n + x)] = static_cast<float>(snapshot.getPixelAt(x, y).getAlpha()) / 255.0f;
    const auto xm = qn01::makeResampleTable(n, centre.x, 1.0042f), ym = qn01::makeResampleTable(h, centre.y, 1.0042f);
    const auto xs = qn01::makeResampleTable(n, centre.x, 0.9958f), ys = qn01::makeResampleTable(h, centre.y, 0.9958f);
    const auto sample = [&](const qn01::ResampleTap& tx, const qn01::ResampleTap& ty) {
        const auto* row0 = alpha.data() + static_cast<size_t>(ty.index * n);
        const auto* row1 = row0 + n;
        const auto top = (1.0f - tx.fraction) * row0[tx.index] + tx.fraction * row0[tx.index + 1];
        const auto bottom = (1.0f - tx.fraction) * row1[tx.index] + tx.fraction * row1[tx.index + 1];
        return (1.0f - ty.fraction) * top + ty.fraction * bottom;
    };
    const juce::Colour blue(0xff2a74ff), red(0xffff3040);
    juce::Image fringe(juce::Image::ARGB, n, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n; ++x)
        {
            const auto a = alpha[static_cast<size_t>(y * n + x)];
            const auto r = 0.55f * std::max(sample(xm[static_cast<size_t>(x)], ym[static_cast<size_t>(y)]) - a, 0.0f);
            const auto b = 0.55f * std::max(sample(xs[static_cast<size_t>(x)], ys[static_cast<size_t>(y)]) - a, 0.0f);
            const auto t = std::min(r + b, 1.0f);
            if (t < 0.004f)
                continue;
            const auto mix = [&](float c1, float c2) { return (b * c1 + r * c2) / (r + b); };
            fringe.setPixelAt(x, y,
                              juce::Colour::fromFloatRGBA(mix(blue.getFloatRed(), red.getFloatRed()),
                                                          mix(blue.getFloatGreen(), red.getFloatGreen()),
                                                          mix(blue.getFloatBlue(), red.getFloatBlue()), t));
        }
    return fringe;
}

// A screen page rendered as the overlay renders it: text, thin lines, an arc and a bar in
// the screen's ink, on a clear background.
juce::Image pageSnapshot(float scale)
{
    const auto bezel = ScreenLayout::bezel.toFloat();
    juce::Image snapshot(juce::Image::ARGB, juce::roundToInt(bezel.getWidth() * scale),
                         juce::roundToInt(bezel.getHeight() * scale), true);
    juce::Graphics g(snapshot);
    g.addTransform(juce::AffineTransform::translation(-bezel.getX(), -bezel.getY()).scaled(scale));
    g.setColour(RackPalette::screenInk);
    g.setFont(12.0f);
    g.drawText("GAIN REDUCTION 0 - 30 dB", juce::Rectangle<float>(425.0f, 40.0f, 200.0f, 14.0f),
               juce::Justification::centredLeft);
    g.drawLine(421.0f, 167.0f, 733.0f, 167.0f, 1.0f);
    g.drawLine(560.0f, 150.0f, 610.3f, 62.7f, 1.2f);
    juce::Path arc;
    arc.addCentredArc(577.0f, 160.0f, 90.0f, 90.0f, 0.0f, -1.0f, 1.0f, true);
    g.strokePath(arc, juce::PathStrokeType(0.9f));
    g.setColour(RackPalette::screenInk.withAlpha(0.5f));
    g.fillRect(juce::Rectangle<float>(450.3f, 120.2f, 160.0f, 11.0f));
    return snapshot;
}

juce::Image fringeOn(const std::function<void(juce::Graphics&)>& draw, juce::Rectangle<int> size)
{
    juce::Image image(juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g(image);
    draw(g);
    return image;
}

// The filter equals the reference pixel for pixel at scales 1 and 2: over the whole
// snapshot, and over a few areas of a snapshot in the top-left part of a larger image (as the
// overlay reuses its images), there with the clip inside the areas.
TEST(ScreenFringe, EqualsTheReferenceFilter)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto snapshot = pageSnapshot(scale);
        const auto size = snapshot.getBounds();
        const juce::Point<float> centre(static_cast<float>(size.getWidth()) / 2.0f,
                                        static_cast<float>(size.getHeight()) / 2.0f);
        const auto reference = referenceFringe(snapshot, centre);
        const juce::Rectangle<float> whole(0.0f, 0.0f, static_cast<float>(size.getWidth()),
                                           static_cast<float>(size.getHeight()));
        // Drawn through the screen's shape: placed over the bezel, in faceplate units.
        const auto placed = whole / scale + ScreenLayout::bezel.getPosition().toFloat();
        const auto toImage =
            juce::AffineTransform::translation(-ScreenLayout::bezel.getPosition().toFloat()).scaled(scale);
        const auto expected = fringeOn(
            [&](juce::Graphics& g) {
                g.addTransform(toImage);
                g.reduceClipRegion(qn01::screenShape());
                g.drawImage(reference, placed, juce::RectanglePlacement::stretchToFit, false);
            },
            size);
        const auto filtered = fringeOn(
            [&](juce::Graphics& g) {
                g.addTransform(toImage);
                qn01::filterScreenSnapshot(g, snapshot, placed, centre);
            },
            size);
        EXPECT_TRUE(korvale::test::samePixels(filtered, expected)) << scale;

        juce::Image larger(juce::Image::ARGB, size.getWidth() + 40, size.getHeight() + 30, true);
        larger.clear(larger.getBounds(), RackPalette::screenInk); // ink beyond the used part is not read
        larger.clear(size);
        {
            juce::Graphics g(larger);
            g.drawImageAt(snapshot, 0, 0);
        }
        juce::RectangleList<int> areas;
        for (const auto& area : { juce::Rectangle<int>(120, 20, 90, 100), juce::Rectangle<int>(40, 90, 30, 40),
                                  juce::Rectangle<int>(300, 140, 50, 30) })
            areas.add(area * scale);
        const auto inAreas = fringeOn(
            [&](juce::Graphics& g) {
                g.reduceClipRegion(areas);
                g.addTransform(toImage);
                qn01::filterScreenSnapshot(g, larger, size, placed, centre, areas);
            },
            size);
        const auto expectedInAreas = fringeOn(
            [&](juce::Graphics& g) {
                g.reduceClipRegion(areas);
                g.drawImageAt(expected, 0, 0);
            },
            size);
        EXPECT_TRUE(korvale::test::samePixels(inAreas, expectedInAreas)) << scale;
        // The fringe is there: some red and some blue pixels.
        int coloured = 0;
        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
                coloured += expected.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_GT(coloured, 200) << scale;
    }
}

// The parts of an area a clip touches hold all of the clip inside the area, each touches the
// clip, and none overlap.
TEST(ClipParts, CoverTheClipInsideTheAreaWithoutOverlap)
{
    juce::RectangleList<int> clip;
    for (const auto& r : { juce::Rectangle<int>(520, 40, 40, 110), juce::Rectangle<int>(430, 172, 200, 12),
                           juce::Rectangle<int>(987, 222, 21, 77), juce::Rectangle<int>(1120, 222, 21, 77) })
        clip.add(r);
    juce::Image image(juce::Image::ARGB, 1160, 329, true);
    juce::Graphics g(image);
    g.reduceClipRegion(clip);
    const auto area = ScreenLayout::bezel.expanded(2);
    const auto parts = qn01::clipParts(g, area);
    ASSERT_FALSE(parts.isEmpty());
    juce::RectangleList<int> inside(clip);
    inside.clipTo(area);
    for (const auto& r : inside)
        EXPECT_TRUE(parts.containsRectangle(r)) << r.toString();
    for (const auto& part : parts)
    {
        EXPECT_TRUE(area.contains(part)) << part.toString();
        EXPECT_TRUE(clip.intersectsRectangle(part)) << part.toString();
        for (const auto& other : parts)
            EXPECT_TRUE(&part == &other || ! part.intersects(other)) << part.toString() << other.toString();
    }
    // Far less than the clip's bounds inside the area.
    int partsArea = 0;
    for (const auto& part : parts)
        partsArea += part.getWidth() * part.getHeight();
    const auto bounds = clip.getBounds().getIntersection(area);
    EXPECT_LT(partsArea, bounds.getWidth() * bounds.getHeight() / 3) << parts.getBounds().toString();
}
} // namespace fringe
