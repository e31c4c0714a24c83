/*
 * Tests FrameBank, which turns a knob angle into one of 241 pre-shaded frames built from a shared
 * traced gain-knob raster. A bank starts with every frame invalid and shades a frame only when it
 * is first drawn, so nearby angles reuse the same image. Shading is also called directly through
 * shadeFrame to check that the thread count does not change it, that the pointer's direction is
 * right, and how samples are averaged into a pixel. drawFrame is checked for drawing into the
 * centred square of its area and for clamping opacity.
 */
#include "KnobTestSupport.h"

#include "ui/knobs/FrameBank.h"
#include "ui/knobs/GainRasterFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using ovrane::knob::FrameBank;
using namespace qn01::knob;

constexpr double pi = juce::MathConstants<double>::pi;

// The raster is traced once, with 8 threads, and kept in a static; each call builds a fresh bank
// over it, so no shaded frames carry over between tests.
std::shared_ptr<FrameBank> makeBank()
{
    static const SharedGainRaster raster =
        std::make_shared<const GainRaster>(traceGainKnob(gainRasterSize, GainKnobParams {}, 8));
    return FrameBank::create(raster);
}

// Draws into a software ARGB image cleared to transparent, so undrawn pixels keep alpha 0.
juce::Image drawn(FrameBank& bank, double angle, int width = 96, int height = 96, float opacity = 1.0f)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    bank.drawFrame(g, image.getBounds().toFloat(), angle, opacity);
    return image;
}

// Frames are 1.5 degrees apart from -pi (frame 0) to pi (frame 240). E.g. 0 gives 180 / 1.5 = 120,
// and 7 wraps to about 0.717 radians, 41.07 degrees, 120 + 27.38, which rounds to 147.
TEST(FrameBank, AnglesPickTheNearestOf241Frames)
{
    const struct
    {
        double angle;
        int frame;
    } cases[] = {
        { 0.0, 120 },
        { pi, 240 },
        { -pi, 0 },
        { 0.75 * pi / 180.0, 120 }, // 120.5: ties go to the even frame
        { 2.25 * pi / 180.0, 122 }, // 121.5
        { 7.0, 147 },               // wraps to 7 - 2 pi
        { -3.0 * pi / 4.0, 30 },
        { 3.0 * pi / 4.0, 210 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(FrameBank::frameIndexFor(c.angle), c.frame) << c.angle;
}

TEST(FrameBank, CreationShadesNothingYet)
{
    const auto bank = makeBank();
    // Creation makes 241 frame slots and shades none of them.
    EXPECT_EQ(bank->frames.size(), 241u);
    EXPECT_EQ(bank->raster->samples.size(), (size_t) gainRasterSamples);
    for (const auto& frame : bank->frames)
        EXPECT_FALSE(frame.isValid());
}

TEST(FrameBank, NeighbouringValuesOfOneFrameDrawTheSame)
{
    const auto bank = makeBank();
    // One frame's width in radians; frame 20's centre is 20 steps up from -pi.
    const double step = 1.5 * pi / 180.0;
    const double centre = 20 * step - pi; // frame 20

    // Angles 0.3 of a step either side of the centre round to frame 20 and must produce identical
    // bytes; a whole step away must not.
    const auto a = knobtest::pixelBytes(drawn(*bank, centre - 0.3 * step));
    EXPECT_EQ(a, knobtest::pixelBytes(drawn(*bank, centre + 0.3 * step)));
    EXPECT_TRUE(bank->frames[20].isValid());
    EXPECT_NE(a, knobtest::pixelBytes(drawn(*bank, centre + step)));
}

TEST(FrameBank, ShadingIsTheSameForAnyThreadCount)
{
    const auto bank = makeBank();
    // Frame shaded at 1.1 radians with one thread and with six must be identical byte for byte.
    const auto single = knobtest::pixelBytes(FrameBank::shadeFrame(*bank->raster, 1.1, 1));
    EXPECT_EQ(single, knobtest::pixelBytes(FrameBank::shadeFrame(*bank->raster, 1.1, 6)));
}

// Direction (radians, clockwise from twelve o'clock) of the darkest frame pixel on the cap
// ring where the engraved pointer line runs.
double darkestDirection(const juce::Image& frame, const GainRaster& raster)
{
    // A point 0.46 knob radii from the centre; the loop maps it to a raster pixel, taking x /
    // scale in -1..1 to 0..size and flipping y.
    const double radius = 0.46; // knob radii, inside the cap
    double best = 0.0, darkest = 2.0;

    // Whole degrees only, so the direction found is accurate to one degree, within the 3-degree
    // tolerance the test allows.
    for (int degree = 0; degree < 360; ++degree)
    {
        const double a = degree * pi / 180.0;
        const double x = radius * std::sin(a), y = radius * std::cos(a);
        const int px = (int) ((x / raster.params.scale + 1.0) / 2.0 * raster.size);
        const int py = (int) ((1.0 - y / raster.params.scale) / 2.0 * raster.size);
        const float brightness = frame.getPixelAt(px, py).getBrightness();

        if (brightness < darkest)
        {
            darkest = brightness;
            best = a;
        }
    }

    return best;
}

TEST(FrameBank, PointerFollowsTheAngleAtTheRangeEndsAndCentre)
{
    const auto bank = makeBank();

    for (const double angle : { -3.0 * pi / 4.0, 0.0, 3.0 * pi / 4.0 })
    {
        const auto frame = FrameBank::shadeFrame(*bank->raster, angle);
        const double found = darkestDirection(frame, *bank->raster);
        // remainder folds the difference into -pi..pi, so 359 degrees against 0 counts as 1 degree
        // off.
        EXPECT_NEAR(std::remainder(found - angle, 2.0 * pi), 0.0, 3.0 * pi / 180.0) << angle;
    }
}

TEST(FrameBank, PixelAveragesItsCoveredSamples)
{
    // A size-1 raster: its one pixel covers four samples, and two of them are hits.
    GainRaster raster;
    raster.size = 1;
    raster.samples = makeRasterSamples(4);

    for (const int i : { 0, 3 })
    {
        auto& s = raster.samples[(size_t) i];
        s.distance = 3.0;
        s.x = -0.3;
        s.y = -0.3;
        s.z = 0.935;
        s.nz = 1.0;
        s.onCap = true;
        s.alpha = 1.0;
    }

    raster.samples[0].red = 0.4, raster.samples[0].green = 0.5, raster.samples[0].blue = 0.6;
    raster.samples[3].red = 0.2, raster.samples[3].green = 0.3, raster.samples[3].blue = 0.4;

    const auto pixel = FrameBank::shadeFrame(raster, 0.0).getPixelAt(0, 0);
    // Two of four samples are covered, so alpha is half of 255, rounded to 128.
    EXPECT_EQ(pixel.getAlpha(), 128);
    // The colour is the mean of the two hits, unpremultiplied: red (0.4 + 0.2) / 2 x 255 is about
    // 77, green 0.4 x 255 is 102, blue 0.5 x 255 is about 128.
    EXPECT_NEAR(pixel.getRed(), 77, 2);
    EXPECT_NEAR(pixel.getGreen(), 102, 2);
    EXPECT_NEAR(pixel.getBlue(), 128, 2);
}

TEST(FrameBank, DrawsIntoTheCentredSquareWithClampedOpacity)
{
    const auto bank = makeBank();
    // A 60 x 40 area draws into the centred 40 x 40 square, columns 10 to 49; opacity 1.5 is
    // clamped to 1.
    const auto wide = drawn(*bank, 0.0, 60, 40, 1.5f);

    EXPECT_EQ(wide.getPixelAt(30, 20).getAlpha(), 255); // fully opaque, not 1.5 x anything
    for (int y = 0; y < 40; ++y)
    {
        EXPECT_EQ(wide.getPixelAt(5, y).getAlpha(), 0);  // left of the 40 x 40 square
        EXPECT_EQ(wide.getPixelAt(54, y).getAlpha(), 0); // right of it
    }
    // Clamping makes opacity 1.5 draw exactly what opacity 1 draws.
    EXPECT_EQ(knobtest::pixelBytes(wide), knobtest::pixelBytes(drawn(*bank, 0.0, 60, 40, 1.0f)));

    // A negative opacity is clamped to 0, leaving every byte zero.
    const auto invisible = knobtest::pixelBytes(drawn(*bank, 0.0, 60, 40, -0.2f));
    EXPECT_EQ(std::count(invisible.begin(), invisible.end(), 0), (long) invisible.size());
}
} // namespace
