// The QN-02 faceplate as drawn: pixel probes of the panel's snapshots and of the cached
// faceplate image at scales 1 and 2, and how often the faceplate is rendered.
#include "QN02PanelTestSupport.h"

#include <cmath>
#include <limits>

using qn02::paneltest::OpenPanel;

namespace
{
float redness(juce::Colour c)
{
    return c.getFloatRed() - 0.5f * (c.getFloatGreen() + c.getFloatBlue());
}

juce::Colour probe(const juce::Image& image, float scale, float x, float y)
{
    return kittest::pixelAt(image, scale, { x, y });
}

// The x about which a faceplate row is mirror-symmetric from inner to outer distance, searched
// in steps of 0.02 px around guess: the centre of a round bed, read to a fraction of a pixel
// from the anti-aliased edges of its dark well and steel collar (linear between pixel centres).
float mirrorCentreX(const juce::Image& image, float scale, float y, float guess, float inner, float outer)
{
    const int row = static_cast<int>(y * scale);
    auto at = [&](float x) { // design x, interpolated between the pixel centres
        const float p = x * scale - 0.5f;
        const int i = static_cast<int>(std::floor(p));
        const float f = p - static_cast<float>(i);
        return (1.0f - f) * kittest::brightness(image.getPixelAt(i, row))
               + f * kittest::brightness(image.getPixelAt(i + 1, row));
    };
    float best = guess, bestMismatch = std::numeric_limits<float>::max();
    for (float c = guess - 1.0f; c <= guess + 1.0f; c += 0.02f)
    {
        float mismatch = 0.0f;
        for (float d = inner; d <= outer; d += 0.1f)
            mismatch += std::pow(at(c + d) - at(c - d), 2.0f);
        if (mismatch < bestMismatch)
        {
            bestMismatch = mismatch;
            best = c;
        }
    }
    return best;
}
} // namespace

// Faceplate: the bay's red feet, the meters in their unlit colours in silence and lit by
// level, the OUTPUT collar's centre; one render per scale for every editor, the last two
// scales kept; a repaint of the plot alone draws no meter.
TEST(OnDisplay, QN02FaceplateProbes)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    auto& faceplate = QN02RackPanel::sharedFaceplate();
    faceplate.invalidate(); // earlier cases left scales of their own
    kittest::snapshot(panel, 1.0f);
    const int renders = faceplate.renderCount();
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = kittest::snapshot(panel, scale);
        EXPECT_GT(redness(probe(image, scale, 320.5f, 320.0f)), 0.15f) << scale;
        EXPECT_GT(redness(probe(image, scale, 834.8f, 320.0f)), 0.15f) << scale;
        EXPECT_LT(std::abs(redness(probe(image, scale, 577.0f, 320.0f))), 0.08f) << scale;

        // A silent IN meter (left channel): each segment group and the clip lamp in its own
        // unlit colour, read at the middle of a segment.
        const struct
        {
            juce::Point<float> at;
            juce::Colour unlit;
        } meterCases[] = {
            { { 993.85f, 295.43f }, juce::Colour(0xff1b2a30) }, // lowest
            { { 993.85f, 244.65f },
              juce::Colour(0xffffb347).interpolatedWith(juce::Colour(0xff121618), 0.82f) }, // amber group
            { { 993.85f, 233.77f },
              juce::Colour(0xffff5a4e).interpolatedWith(juce::Colour(0xff121618), 0.82f) }, // red top
            { { 997.72f, 225.36f }, juce::Colour(0xff321c1b) },                             // clip lamp
        };
        for (const auto& m : meterCases)
        {
            const auto p = probe(image, scale, m.at.x, m.at.y);
            EXPECT_NEAR(p.getRed(), m.unlit.getRed(), 8) << m.at.toString() << " scale " << scale;
            EXPECT_NEAR(p.getGreen(), m.unlit.getGreen(), 8) << m.at.toString() << " scale " << scale;
            EXPECT_NEAR(p.getBlue(), m.unlit.getBlue(), 8) << m.at.toString() << " scale " << scale;
        }

        // The OUTPUT knob's collar is centred 29.67 px right of and below its 60 px area's
        // top-left (1036, 234), not on the area's centre (1066, 264): across the well's edge
        // and the collar the faceplate row through the centre mirrors about x 1065.67.
        ASSERT_EQ(faceplate.lastDrawnImage().getWidth(), juce::roundToInt(1160.0f * scale));
        const float centreX = mirrorCentreX(faceplate.lastDrawnImage(), scale, 263.67f, 1066.0f, 22.0f, 26.3f);
        EXPECT_NEAR(centreX, 1065.67f, 0.12f) << scale;
    }
    EXPECT_EQ(faceplate.renderCount(), renders + 1); // scale 1 was held, scale 2 rendered once
    kittest::snapshot(panel, 2.0f);
    QN02RackPanel second(*fixture.processor);
    kittest::snapshot(second, 2.0f);
    EXPECT_EQ(faceplate.renderCount(), renders + 1); // the second editor draws the same image

    const auto silent = kittest::snapshot(panel, 1.0f);
    EXPECT_EQ(faceplate.renderCount(), renders + 1); // both scales are held: back at 1, no render
    panel.follow.inMeter[0].level = panel.follow.inMeter[1].level = 1.0f;
    const auto lit = kittest::snapshot(panel, 1.0f);
    int litPixels = 0;
    for (int y = 230; y < 300; ++y)
        for (int x = 987; x < 1008; ++x)
            litPixels +=
                kittest::brightness(lit.getPixelAt(x, y)) > kittest::brightness(silent.getPixelAt(x, y)) + 0.2f;
    EXPECT_GT(litPixels, 100);

    // The plot alone over the silent picture: the meter stays as it was.
    juce::Image partial = silent.createCopy();
    {
        juce::Graphics g(partial);
        g.reduceClipRegion(juce::Rectangle<int>(419, 49, 316, 116));
        panel.paintEntireComponent(g, true);
    }
    for (int y = 230; y < 300; y += 3)
        for (int x = 987; x < 1008; x += 2)
            ASSERT_EQ(partial.getPixelAt(x, y).getARGB(), silent.getPixelAt(x, y).getARGB()) << x << "," << y;
}
