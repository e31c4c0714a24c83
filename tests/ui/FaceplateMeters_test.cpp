// The IN and OUT meters beside the screen: drawn inside their faceplate areas and nowhere else.
#include "ui/editor/FaceplateMeters.h"
#include "ui/kit/RackLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The smallest rectangle holding every pixel with any ink.
juce::Rectangle<int> inkBounds(const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : bounds.getUnion({ x, y, 1, 1 });
    return bounds;
}
} // namespace

TEST(FaceplateMeters, EachMeterDrawsWithinItsArea)
{
    RackLookAndFeel lookAndFeel;
    LedMeterChannel channels[2];
    channels[0].advance(1.0f, 0.0f);
    channels[1].advance(0.5f, 0.0f);
    const struct
    {
        qn01::FaceplateMeter meter;
        juce::Rectangle<int> area;
    } cases[] = {
        { qn01::FaceplateMeter::in, { 986, 218, 49, 84 } },
        { qn01::FaceplateMeter::out, { 1093, 218, 50, 84 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(qn01::faceplateMeterArea(c.meter), c.area);
        juce::Image image(juce::Image::ARGB, 1160, 329, true);
        {
            juce::Graphics g(image);
            qn01::drawFaceplateMeter(g, c.meter, lookAndFeel.monoFont(10.0f), channels);
        }
        const auto ink = inkBounds(image);
        EXPECT_TRUE(c.area.contains(ink)) << ink.toString();
        EXPECT_GT(ink.getWidth(), c.area.getWidth() * 8 / 10) << ink.toString();
        EXPECT_GT(ink.getHeight(), c.area.getHeight() * 8 / 10) << ink.toString();
    }
}
