#include "ui/faceplate/TextureCache.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/RecentImages.h"

#include <cmath>
#include <map>
#include <utility>

namespace qn01
{
namespace
{
bool isWhole(float v)
{
    return std::abs(v - std::round(v)) < 1.0e-3f;
}

// The texture as drawImageAt at (0, 0) draws it into a render of the faceplate's size at a
// scale.
const juce::Image& resampledAt(const juce::Image& texture, float scale)
{
    // A few scales at once: the window sizes a session moves between. The key holds the
    // source's pixels, so their address cannot be reused by another texture.
    static RecentImages<std::pair<juce::ImagePixelData::Ptr, int>> resampled(4);
    return resampled.get({ texture.getPixelData(), juce::roundToInt(scale * 1000.0f) }, [&] {
        juce::Image image(juce::Image::RGB, juce::roundToInt(static_cast<float>(texture.getWidth()) * scale),
                          juce::roundToInt(static_cast<float>(texture.getHeight()) * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        g.drawImageAt(texture, 0, 0);
        return image;
    });
}
} // namespace

juce::Image sharedFaceplateTexture(const void* data, int size)
{
    static std::map<std::pair<const void*, int>, juce::Image> textures;
    auto& texture = textures[{ data, size }];
    if (! texture.isValid())
        texture = makeFaceplateTexture(data, size);
    return texture;
}

void drawFaceplateTexture(juce::Graphics& g, const juce::Image& texture, juce::Point<int> at,
                          const juce::AffineTransform& toPixels)
{
    const auto scale = toPixels.mat00;
    const auto pixel = at.toFloat().transformedBy(toPixels);
    if (! texture.isValid() || toPixels.mat01 != 0.0f || toPixels.mat10 != 0.0f || scale <= 0.0f
        || toPixels.mat11 != scale || ! isWhole(pixel.x) || ! isWhole(pixel.y))
    {
        g.drawImageAt(texture, at.x, at.y);
        return;
    }
    g.drawImageTransformed(
        resampledAt(texture, scale),
        juce::AffineTransform::translation(std::round(pixel.x), std::round(pixel.y)).followedBy(toPixels.inverted()));
}
} // namespace qn01
