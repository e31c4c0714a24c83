#include "KitTestSupport.h"

#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/MeterStaleness.h"
#include "ui/screen/ScreenText.h"

#include <limits>

namespace
{
using qn01::LedMeterSide;

TEST(EditorLedMeters, PeaksAreTakenByExchangeAndOddPeaksAreSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float left, right; // peaks published by the audio thread
        float levelLeft, levelRight;
        bool clip;
    };
    const Case cases[] = {
        { 0.5f, 0.25f, 0.5f, 0.25f, false }, { nan, 0.5f, 0.0f, 0.5f, false }, { inf, -inf, 0.0f, 0.0f, false },
        { -0.5f, 0.0f, 0.0f, 0.0f, false },  { 1.0f, 0.0f, 1.0f, 0.0f, true }, { 0.0005f, 0.002f, 0.0f, 0.002f, false },
    };
    for (const auto& c : cases)
    {
        std::array<std::atomic<float>, 2> peaks;
        peaks[0] = c.left;
        peaks[1] = c.right;
        qn01::LedMeterPair meter {};
        qn01::advanceLedMeters(meter, qn01::takeMeterPeaks(peaks), 1.0f / 30.0f);
        EXPECT_EQ(peaks[0].load(), 0.0f) << c.left;
        EXPECT_EQ(peaks[1].load(), 0.0f) << c.right;
        EXPECT_FLOAT_EQ(meter[0].level, c.levelLeft) << c.left;
        EXPECT_FLOAT_EQ(meter[1].level, c.levelRight) << c.right;
        EXPECT_EQ(meter[0].clipSeconds > 0.0f, c.clip) << c.left;
        EXPECT_EQ(meter[1].clipSeconds, 0.0f);
    }

    // Nothing new published: a second pass sees empty atomics and the bar falls (24 dB/s).
    std::array<std::atomic<float>, 2> peaks;
    peaks[0] = 1.0f;
    peaks[1] = 1.0f;
    qn01::LedMeterPair meter {};
    qn01::advanceLedMeters(meter, qn01::takeMeterPeaks(peaks), 0.0f);
    qn01::advanceLedMeters(meter, qn01::takeMeterPeaks(peaks), 0.5f);
    EXPECT_NEAR(meter[0].level, std::pow(10.0f, -12.0f / 20.0f), 1.0e-4f);
    EXPECT_FLOAT_EQ(meter[1].peakHold, 1.0f);
}

TEST(EditorLedMeters, SegmentRecordChangesOnlyWithWhatTheMeterShows)
{
    const auto db = [](float v) { return std::pow(10.0f, v / 20.0f); };
    struct Step
    {
        float level, hold, clipSeconds; // left channel; right stays silent
        bool changed;
        int lit, holdSegment, clipLamp;
    };
    const Step steps[] = {
        { 0.0f, 0.0f, 0.0f, true, 0, -1, 0 }, // the record starts at zero: first pass repaints
        { 0.0f, 0.0f, 0.0f, false, 0, -1, 0 },
        { db(-30.0f), db(-5.5f), 0.0f, true, 4, 12, 0 },  // the hold alone lights the -6 dB segment
        { db(-31.0f), db(-5.6f), 0.0f, false, 4, 12, 0 }, // moved inside the same segments
        { db(-30.0f), db(-5.5f), 1.2f, true, 4, 12, 1 },  // clip lamp on
        { db(-30.0f), db(-5.5f), 0.3f, false, 4, 12, 1 },
        { db(-30.0f), 0.00099f, 0.0f, true, 4, -1, 0 }, // hold below -60 dB: no hold segment
        { 1.0f, 1.0f, 0.0f, true, 18, 17, 0 },
    };
    LedMeterSegments shown {};
    for (const auto& s : steps)
    {
        qn01::LedMeterPair meter {};
        meter[0].level = s.level;
        meter[0].peakHold = s.hold;
        meter[0].clipSeconds = s.clipSeconds;
        EXPECT_EQ(qn01::updateLedMeterSegments(shown, meter), s.changed) << s.level << " " << s.hold;
        EXPECT_EQ(shown.channels[0].litSegments, s.lit);
        EXPECT_EQ(shown.channels[0].holdSegment, s.holdSegment);
        EXPECT_EQ(shown.channels[0].clipLamp, s.clipLamp);
        EXPECT_EQ(shown.channels[1].holdSegment, -1);
    }
}

TEST(EditorLedMeters, PlacementAreas)
{
    struct Case
    {
        LedMeterSide side;
        juce::Rectangle<int> clip, repaint;
    };
    const Case cases[] = {
        { LedMeterSide::input, { 986, 218, 49, 84 }, { 987, 222, 21, 77 } },
        { LedMeterSide::output, { 1093, 218, 50, 84 }, { 1120, 222, 21, 77 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(qn01::ledMeterClipArea(c.side), c.clip);
        EXPECT_EQ(qn01::ledMeterRepaintArea(c.side), c.repaint);
        // The segments and the lamp lie inside the repaint area, the whole meter inside the clip area.
        const auto placed = qn01::ledMeterBox(c.side).transformedBy(qn01::ledMeterTransform());
        EXPECT_TRUE(c.clip.toFloat().contains(placed)) << placed.toString();
        EXPECT_TRUE(c.clip.contains(c.repaint));

        // Everything the meter draws (scale labels included) stays inside its clip area, which
        // is also the meter's tooltip area, and fills most of it.
        qn01::LedMeterPair meter {};
        meter[0].advance(1.0f, 0.0f);
        meter[1].advance(0.5f, 0.0f);
        juce::Image image(juce::Image::ARGB, 1160, 329, true);
        {
            juce::Graphics g(image);
            qn01::drawEditorLedMeter(g, c.side, RackLookAndFeel().monoFont(10.0f), meter);
        }
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        EXPECT_TRUE(c.clip.contains(ink)) << ink.toString();
        EXPECT_GT(ink.getWidth(), c.clip.getWidth() * 8 / 10) << ink.toString();
        EXPECT_GT(ink.getHeight(), c.clip.getHeight() * 8 / 10) << ink.toString();
    }
    const auto in = qn01::ledMeterBox(LedMeterSide::input).transformedBy(qn01::ledMeterTransform());
    EXPECT_NEAR(in.getX(), 37.0f * 1.2f + 943.24f, 1.0e-3f);
    EXPECT_NEAR(in.getBottom(), 59.0f * 1.2f + 228.6f, 1.0e-3f);
}

// Draws both meters (IN full scale, OUT silent) with the clip limited to area.
juce::Image drawMeters(float scale, juce::Rectangle<int> area, const RackLookAndFeel& lookAndFeel)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
    image.clear(image.getBounds(), juce::Colours::grey);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.reduceClipRegion(area);
    qn01::LedMeterPair in {}, out {};
    in[0].level = in[1].level = 1.0f;
    qn01::drawEditorLedMeters(g, lookAndFeel.monoFont(10.0f), in, out);
    return image;
}

TEST(EditorLedMeters, EachMeterDrawsOnlyWhereTheClipTouchesIt)
{
    RackLookAndFeel lookAndFeel;
    // The lowest left segment of each meter, and a point of the faceplate between them.
    const juce::Point<float> inSegment { 993.8f, 295.4f }, outSegment { 1127.0f, 295.4f }, between { 1060.0f, 260.0f };
    struct Case
    {
        juce::Rectangle<int> clip;
        bool inDrawn, outDrawn;
    };
    const Case cases[] = {
        { { 0, 0, 1160, 329 }, true, true },
        { qn01::ledMeterRepaintArea(LedMeterSide::input), true, false },
        { qn01::ledMeterRepaintArea(LedMeterSide::output), false, true },
        { { 419, 49, 316, 116 }, false, false },
    };
    for (const float scale : { 1.0f, 2.0f })
    {
        for (const auto& c : cases)
        {
            const auto image = drawMeters(scale, c.clip, lookAndFeel);
            const auto inPixel = kittest::pixelAt(image, scale, inSegment);
            const auto outPixel = kittest::pixelAt(image, scale, outSegment);
            if (c.inDrawn) // lit in the low colour: strongly blue
                EXPECT_GT(inPixel.getBlue(), 200) << scale << " " << inPixel.toDisplayString(true);
            else
                EXPECT_TRUE(kittest::pixelNear(image, juce::roundToInt(inSegment.x * scale),
                                               juce::roundToInt(inSegment.y * scale), juce::Colours::grey, 0));
            if (c.outDrawn) // unlit: dark
                EXPECT_LT(kittest::brightness(outPixel), 0.25f) << scale << " " << outPixel.toDisplayString(true);
            else
                EXPECT_TRUE(kittest::pixelNear(image, juce::roundToInt(outSegment.x * scale),
                                               juce::roundToInt(outSegment.y * scale), juce::Colours::grey, 0));
            EXPECT_EQ(kittest::pixelAt(image, scale, between), juce::Colours::grey);
        }
    }
}

TEST(ScreenText, SkippedUnlessTheClipTouchesTheGrownBox)
{
    RackLookAndFeel lookAndFeel;
    const juce::Rectangle<float> box { 448.4f, 100.6f, 120.0f, 12.0f };
    EXPECT_EQ(qn01::screenTextClipArea(box), juce::Rectangle<int>(446, 98, 125, 17));
    struct Case
    {
        juce::Rectangle<int> clip;
        bool drawn;
    };
    const Case cases[] = {
        { { 0, 0, 1160, 329 }, true },
        { { 570, 60, 20, 40 }, true }, // touches only the grown margin
        { { 571, 60, 20, 40 }, false },
        { { 300, 115, 400, 20 }, false },
    };
    for (const auto& c : cases)
    {
        juce::Image image(juce::Image::RGB, 1160, 329, true);
        juce::Graphics g(image);
        g.reduceClipRegion(c.clip);
        EXPECT_EQ(qn01::drawScreenText(g, lookAndFeel, "KEY -12.0 dBFS", box, 9.5f, juce::Colours::white,
                                       juce::Justification::centredLeft),
                  c.drawn)
            << c.clip.toString();
    }
}

// The title's ink lies in the content's top band and stops 24 px short of its right edge.
TEST(ScreenText, PageTitleSitsTopLeftOfTheContent)
{
    RackLookAndFeel lookAndFeel;
    for (const float scale : { 1.0f, 2.0f })
    {
        juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
        image.clear(image.getBounds(), juce::Colours::white);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::drawPageTitle(g, lookAndFeel, juce::String::repeatedString("W", 80));
        }
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (kittest::brightness(image.getPixelAt(x, y)) < 0.5f)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        const auto title = juce::Rectangle<float>(421.0f, 33.0f, 288.0f, 14.0f) * scale;
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(title.contains(ink.toFloat())) << scale << " " << ink.toString();
        EXPECT_LT(static_cast<float>(ink.getX()), 424.0f * scale);
        EXPECT_GT(static_cast<float>(ink.getRight()), 690.0f * scale); // long text runs to the ellipsis
    }
}

// A squeezed screen text that fits is drawn exactly as a plain one; one far too wide is
// squeezed to the minimum and then elided, its ink never past the box; a missed clip skips it.
TEST(ScreenText, SqueezedTextDrawsPlainWhenItFitsAndStaysInItsBox)
{
    RackLookAndFeel lookAndFeel;
    const juce::Rectangle<float> box { 421.0f, 140.0f, 27.0f, 9.0f };
    const auto left = juce::Justification::centredLeft;
    for (const float scale : { 1.0f, 2.0f })
    {
        auto picture = [&](bool squeezed, const juce::String& text) {
            juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
            image.clear(image.getBounds(), juce::Colours::white);
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            if (squeezed)
                qn01::drawSqueezedScreenText(g, lookAndFeel, text, box, 8.0f, juce::Colours::black, left, 0.85f);
            else
                qn01::drawScreenText(g, lookAndFeel, text, box, 8.0f, juce::Colours::black, left);
            return image;
        };
        const auto squeezed = picture(true, "+12"), plain = picture(false, "+12");
        int differing = 0;
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
                differing += squeezed.getPixelAt(x, y) != plain.getPixelAt(x, y);
        EXPECT_EQ(differing, 0) << scale;

        const auto longText = picture(true, juce::String::repeatedString("W", 20));
        int inside = 0, outside = 0;
        const auto area = (box * scale).getSmallestIntegerContainer();
        for (int y = 0; y < longText.getHeight(); ++y)
            for (int x = 0; x < longText.getWidth(); ++x)
                if (kittest::brightness(longText.getPixelAt(x, y)) < 0.9f)
                    ++(area.contains(x, y) ? inside : outside);
        EXPECT_GT(inside, 0) << scale;
        EXPECT_EQ(outside, 0) << scale;
    }
    juce::Image image(juce::Image::RGB, 1160, 329, true);
    juce::Graphics g(image);
    g.reduceClipRegion(juce::Rectangle<int>(600, 0, 100, 100));
    EXPECT_FALSE(qn01::drawSqueezedScreenText(g, lookAndFeel, "+12", box, 8.0f, juce::Colours::black, left, 0.85f));
}

TEST(MeterStaleness, AgeAgainstTheLargerOf250MsAndThreeBlocks)
{
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    struct Case
    {
        std::uint32_t now, lastBlock, duration;
        bool stale;
    };
    const Case cases[] = {
        { 1000, 750, 10, false },     { 1000, 749, 10, true },
        { 1000, 400, 200, false },    { 1000, 399, 200, true },
        { 5, top - 100, 10, false },                                     // the counter wrapped: 106 ms old
        { 300, top - 100, 10, true }, { 100000, 0, 0x55555556u, false }, // three such blocks overflow 32 bits
        { 0, 0, 0, false },           { 1000, 1000, 0, false },
        { 1000, 1001, 0, true }, // a stamp from the future: wrapped, stale
        { 1000, 0, top, false },      { top, 0, top / 3, false },
        { top, 0, top / 4, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn01::isMeterReadingStale(c.now, c.lastBlock, c.duration), c.stale)
            << c.now << " " << c.lastBlock << " " << c.duration;
}
} // namespace

namespace
{
// Both meters as the editors place them, their segments drawn as vectors or from the
// module's images.
juce::Image placedMeters(float scale, const LedMeterChannel channels[2], bool fromImages)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
    image.clear(image.getBounds(), juce::Colour(0xff8a9094));
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.addTransform(qn01::ledMeterTransform());
    std::optional<juce::AffineTransform> toPixels;
    if (fromImages)
        toPixels = qn01::ledMeterTransform().scaled(scale);
    for (const auto side : { LedMeterSide::input, LedMeterSide::output })
        qn01::drawLedMeter(g, qn01::ledMeterBox(side), side == LedMeterSide::input, RackLookAndFeel().monoFont(10.0f),
                           channels, juce::Colour(0xff42b9ff), toPixels);
    return image;
}

// Segments blitted from images equal the vectors within 2 per channel at scales 1 and 2, lit,
// dark and held, at every segment's own position within a pixel; twice, so the second
// drawing reuses the images.
TEST(LedMeterDrawing, SegmentImagesDrawLikeTheVectors)
{
    LedMeterChannel full[2] {}, rising[2] {}, held[2] {};
    full[0].level = full[1].level = 1.0f;
    rising[0].level = 0.3f;
    rising[1].level = 0.02f;
    held[0].level = 0.01f;
    held[0].peakHold = 0.6f;
    held[1].peakHold = 0.1f;
    for (const float scale : { 1.0f, 2.0f })
        for (int pass = 0; pass < 2; ++pass)
            for (const auto* channels : { full, rising, held })
            {
                const auto vectors = placedMeters(scale, channels, false);
                const auto images = placedMeters(scale, channels, true);
                int largest = 0;
                juce::Point<int> where;
                for (int y = 0; y < vectors.getHeight(); ++y)
                    for (int x = 0; x < vectors.getWidth(); ++x)
                    {
                        const auto d = kittest::colourDistance(vectors.getPixelAt(x, y), images.getPixelAt(x, y));
                        if (d > largest)
                            largest = d, where = { x, y };
                    }
                EXPECT_LE(largest, 2) << scale << " at " << where.toString();
            }
    // The images are drawn: the lowest left segment of a full meter is lit (blue).
    EXPECT_GT(kittest::pixelAt(placedMeters(1.0f, full, true), 1.0f, { 993.8f, 295.4f }).getBlue(), 200);
}

// The editors keep the meters' bodies in their faceplate image and paint only the lights over
// it: that draws what the whole meters draw (housing, segments, clip lamp, then the scale), at
// the scales the images are kept for and one between.
TEST(LedMeterDrawing, BodiesInTheFaceplateAndLightsOverThemDrawTheWholeMeters)
{
    RackLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.monoFont(10.0f);
    qn01::LedMeterPair full {}, held {}, silent {};
    full[0].advance(1.0f, 0.0f); // full scale: every segment and the clip lamp lit
    full[1].level = 1.0f;
    held[0].level = 0.01f;
    held[0].peakHold = 0.6f;
    held[1].peakHold = 0.1f;
    const auto placed = [](float scale, const juce::Colour background, const auto& draw) {
        juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
        image.clear(image.getBounds(), background);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        draw(g);
        return image;
    };
    for (const float scale : { 1.0f, 1.25f, 2.0f })
        for (const auto* meter : { &full, &held, &silent })
        {
            // The faceplate image with the bodies, then the lights in another paint, against
            // the whole meters drawn at once over the same faceplate.
            const juce::Colour plate(0xff8a9094);
            auto cached = placed(scale, plate, [&](juce::Graphics& g) { qn01::drawEditorLedMeterBodies(g, font); });
            {
                juce::Graphics g(cached);
                g.addTransform(juce::AffineTransform::scale(scale));
                qn01::drawEditorLedMeterLights(g, *meter, *meter);
            }
            const auto whole =
                placed(scale, plate, [&](juce::Graphics& g) { qn01::drawEditorLedMeters(g, font, *meter, *meter); });
            int largest = 0;
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    largest =
                        std::max(largest, kittest::colourDistance(whole.getPixelAt(x, y), cached.getPixelAt(x, y)));
            EXPECT_LE(largest, 2) << scale;
            // The lights are drawn: the lowest left segment of IN is lit on the full meter.
            if (meter == &full)
            {
                EXPECT_GT(kittest::pixelAt(cached, scale, { 993.8f, 295.4f }).getBlue(), 200);
            }
        }
}
} // namespace
