/*
 * Checks that a faceplate texture loaded through the shared texture cache draws pixel for pixel
 * like a plain drawImageAt. The same artwork bytes are loaded twice and must give the same pixel
 * data. Then, for each of four scales and two offsets, the texture is drawn both ways into fresh
 * images and the differing pixels are counted.
 */
#include "ScreenArtworkFiles.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/TextureCache.h"

#include <gtest/gtest.h>

namespace
{
using screentest::artworkFile;
using screentest::sizeOf;

// The texture blitted from its module copy, resampled once per scale, draws what drawImageAt
// draws: over the whole plate and offset into a clipped bay, at integer and fractional scales.
TEST(TextureCache, BlitDrawsLikeDrawImageAt)
{
    const auto file = artworkFile("qn01", "StainlessFineHorizontal.png");
    const auto texture = qn01::sharedFaceplateTexture(file.getData(), sizeOf(file));
    ASSERT_TRUE(texture.isValid());
    // A second load of the same bytes must return the same pixel data pointer, not a fresh decode.
    EXPECT_EQ(qn01::sharedFaceplateTexture(file.getData(), sizeOf(file)).getPixelData(), texture.getPixelData());

    juce::Path bay;
    bay.addEllipse(40.0f, 180.0f, 400.0f, 300.0f);
    for (const float scale : { 1.0f, 2.0f, 1.5f, 1.25f })
        for (const auto at : { juce::Point<int>(0, 0), juce::Point<int>(-1, 1) })
        {
            juce::Image drawn[2];
            for (int i = 0; i < 2; ++i)
            {
                // Each image is the design size times the scale, rounded. At 1.25 that is 1450 by
                // 411 (329 × 1.25 = 411.25), cleared to black.
                drawn[i] =
                    juce::Image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
                juce::Graphics g(drawn[i]);
                g.addTransform(juce::AffineTransform::scale(scale));
                // Only the offset case clips to the ellipse, so the clip edges are compared as
                // well as the plain blit.
                if (at.x != 0)
                    g.reduceClipRegion(bay);
                // Image 0 is the reference; image 1 passes the same scale to drawFaceplateTexture
                // explicitly.
                if (i == 0)
                    g.drawImageAt(texture, at.x, at.y);
                else
                    qn01::drawFaceplateTexture(g, texture, at, juce::AffineTransform::scale(scale));
            }
            int differing = 0;
            for (int y = 0; y < drawn[0].getHeight(); ++y)
                for (int x = 0; x < drawn[0].getWidth(); ++x)
                    differing += drawn[0].getPixelAt(x, y) != drawn[1].getPixelAt(x, y);
            EXPECT_EQ(differing, 0) << scale << " at " << at.toString();
        }
}
} // namespace
