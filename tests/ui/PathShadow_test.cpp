#include "ui/faceplate/PathShadow.h"
#include "ui/screen/ScreenLayout.h"

#include <gtest/gtest.h>

namespace
{
// The largest difference of any channel between two images of one size.
int largestDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            largest = std::max({ largest, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                 std::abs(p.getBlue() - q.getBlue()) });
        }
    return largest;
}

// A panel with a rounded bay cut into its lower left corner, its thin rim and the bay.
struct Shapes
{
    Shapes()
    {
        panel.addRectangle(-20.0f, -20.0f, 420.0f, 340.0f);
        bay.addRoundedRectangle(-20.0f, 150.3f, 230.7f, 200.0f, 30.0f);
        panel.addPath(bay);
        panel.setUsingNonZeroWinding(false);
        juce::Path inner;
        inner.addRoundedRectangle(-20.0f, 151.7f, 229.3f, 200.0f, 29.0f);
        rim = bay;
        rim.addPath(inner);
        rim.setUsingNonZeroWinding(false);
    }
    juce::Path panel, bay, rim;
};

// The faceplate's large shadows, drawn through a clip in tiles, equal juce::DropShadow's (but
// for rounding):
// at integer and fractional scales, and under a mirror moved by a fraction of a pixel.
TEST(PathShadow, EqualsTheDropShadowOfJuce)
{
    const Shapes s;
    struct Case
    {
        float scale;
        juce::AffineTransform user; // what the renderer adds before drawing
    };
    const Case cases[] = {
        { 1.0f, {} },
        { 2.0f, {} },
        { 1.5f, {} },
        { 1.25f, {} },
        { 2.0f, juce::AffineTransform(-1.0f, 0.0f, 400.0f, 0.0f, 1.0f, -6.9f) },
        { 1.0f, juce::AffineTransform(-1.0f, 0.0f, 400.0f, 0.0f, 1.0f, -6.9f) },
    };
    const juce::DropShadow shadows[] = { { juce::Colours::black.withAlpha(0.58f), 1, { 0, 1 } },
                                         { juce::Colours::black.withAlpha(0.3f), 2, { 0, 1 } },
                                         { juce::Colours::black.withAlpha(0.17f), 3, { 0, 1 } } };
    for (const auto& c : cases)
        for (const auto* clip : { &s.rim, &s.bay })
            for (const auto& shadow : shadows)
            {
                juce::Image drawn[2];
                for (int i = 0; i < 2; ++i)
                {
                    drawn[i] = juce::Image(juce::Image::RGB, juce::roundToInt(400 * c.scale),
                                           juce::roundToInt(320 * c.scale), true);
                    drawn[i].clear(drawn[i].getBounds(), juce::Colour(0xffc0c4c8));
                    juce::Graphics g(drawn[i]);
                    g.addTransform(juce::AffineTransform::scale(c.scale));
                    g.addTransform(c.user);
                    if (i == 0)
                    {
                        g.reduceClipRegion(*clip);
                        shadow.drawForPath(g, s.panel);
                    }
                    else
                    {
                        qn01::drawPathShadow(g, shadow, s.panel, *clip, c.user.scaled(c.scale));
                    }
                }
                EXPECT_LE(largestDifference(drawn[0], drawn[1]), 2) // rounding: resampled, then clipped
                    << c.scale << " " << shadow.radius << (clip == &s.rim ? " rim" : " bay");
                // The shadow is there at all.
                EXPECT_GT(largestDifference(drawn[0],
                                            [&] {
                                                juce::Image plain(juce::Image::RGB, drawn[0].getWidth(),
                                                                  drawn[0].getHeight(), true);
                                                plain.clear(plain.getBounds(), juce::Colour(0xffc0c4c8));
                                                return plain;
                                            }()),
                          10);
            }
}

// The screen window's frame shadow, drawn only around the opaque frame, leaves the window as
// it was.
TEST(PathShadow, ScreenWindowUnchanged)
{
    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        juce::Image drawn[2];
        for (int i = 0; i < 2; ++i)
        {
            drawn[i] =
                juce::Image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
            drawn[i].clear(drawn[i].getBounds(), juce::Colour(0xffb0b4b8));
            juce::Graphics g(drawn[i]);
            g.addTransform(juce::AffineTransform::scale(scale));
            if (i == 0)
                qn01::drawScreenWindow(g);
            else
                qn01::drawScreenWindow(g, qn01::faceplateToPixels(g));
        }
        EXPECT_LE(largestDifference(drawn[0], drawn[1]), 1) << scale;
    }
}
} // namespace
