#include "KitTestSupport.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"

namespace
{
// A screen with a page on it: window, ink lines and a filled bar, so the glass is blended
// over light, dark and edge pixels alike.
void drawScreenWithPage(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff9aa2a5));
    qn01::drawScreenWindow(g);
    const auto c = ScreenLayout::content.toFloat();
    g.setColour(RackPalette::screenInk);
    for (int i = 0; i < 12; ++i)
        g.drawLine(c.getX(), c.getY() + 10.0f * static_cast<float>(i), c.getRight(),
                   c.getY() + 6.0f * static_cast<float>(i), 1.0f);
    g.fillRect(c.getX() + 20.0f, c.getBottom() - 20.0f, 140.0f, 8.0f);
}

juce::Image screenPicture(float scale, juce::Rectangle<int> clip, bool cached)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    drawScreenWithPage(g);
    g.reduceClipRegion(clip);
    if (cached)
        qn01::drawCachedScreenGlass(g);
    else
        qn01::drawScreenGlass(g);
    return image;
}

// The glass from its image equals the glass drawn as vectors within 2 per channel, over the
// whole screen and under the clips of partial repaints, and draws nothing outside the clip.
TEST(ScreenGlassCache, EqualsTheVectorGlassWithinTwoPerChannel)
{
    const juce::Rectangle<int> clips[] = {
        { 0, 0, 1160, 329 },   // a whole repaint
        { 419, 49, 316, 116 }, // a plot area inside the screen
        { 380, 150, 120, 60 }, // across the bezel's lower left corner and its rims
        { 987, 222, 21, 77 },  // a meter, away from the screen
    };
    for (const float scale : { 1.0f, 2.0f })
    {
        for (const auto& clip : clips)
        {
            // Twice: the first draw renders the glass image, the second reuses it.
            for (int pass = 0; pass < 2; ++pass)
            {
                const auto vector = screenPicture(scale, clip, false);
                const auto cached = screenPicture(scale, clip, true);
                int worst = 0;
                juce::Point<int> worstAt;
                for (int y = 0; y < vector.getHeight(); ++y)
                    for (int x = 0; x < vector.getWidth(); ++x)
                    {
                        const auto d = kittest::colourDistance(vector.getPixelAt(x, y), cached.getPixelAt(x, y));
                        if (d > worst)
                            worst = d, worstAt = { x, y };
                    }
                EXPECT_LE(worst, 2) << "scale " << scale << " clip " << clip.toString() << " at " << worstAt.toString();
            }
        }
        // The glass really is there: its vignette darkens the screen's corner.
        const auto plain = [&] {
            juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            drawScreenWithPage(g);
            return image;
        }();
        const auto glass = screenPicture(scale, { 0, 0, 1160, 329 }, true);
        const juce::Point<float> corner { 404.0f, 190.0f };
        EXPECT_LT(kittest::brightness(kittest::pixelAt(glass, scale, corner)),
                  kittest::brightness(kittest::pixelAt(plain, scale, corner)) - 0.1f)
            << scale;
    }
}
} // namespace
