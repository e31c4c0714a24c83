// A meter of 36 segments filled as rounded-rectangle paths cost most of a meter repaint. Each
// segment sits at its own position within a pixel (the meters are placed at scale 1.2 and a
// fractional offset), so each is rendered once at that position into a small image whose
// pixels fall on the device's, and blitted from then on.
#include "ui/screen/LedSegmentImages.h"

#include <array>
#include <cmath>
#include <map>

namespace qn01::led
{
namespace
{
constexpr float segmentWidth = 5.35f;
constexpr float segmentHeight = 2.1422224f;
constexpr float glowReach = 0.38f;
// Both meters' 72 segments, lit and dark, at two scales.
constexpr size_t keptImages = 2 * 2 * 72 * 2;

// Lit and dark colours, lit flag, the pixel size of a unit (1/1024 px) across and down, the
// segment's position within a pixel (1/256 px) across and down.
using Key = std::array<juce::uint32, 7>;

std::map<Key, juce::Image>& moduleImages()
{
    static std::map<Key, juce::Image> images;
    return images;
}
} // namespace

juce::Rectangle<float> segmentInkArea(float x, float y)
{
    return juce::Rectangle<float>(x, y, segmentWidth, segmentHeight).expanded(glowReach);
}

void drawSegment(juce::Graphics& g, float x, float y, SegmentLook look, bool lit)
{
    const juce::Rectangle<float> seg(x, y, segmentWidth, segmentHeight);
    g.setColour(look.unlit);
    g.fillRoundedRectangle(seg, 0.2f);
    g.setColour(juce::Colours::white.withAlpha(0.035f));
    g.fillRect(juce::Rectangle<float>(x, y, segmentWidth, 0.25f));
    if (! lit)
        return;

    const auto k = look.lit;
    g.setColour(k.withAlpha(0.09f));
    g.fillRoundedRectangle(x - glowReach, y - glowReach, 6.11f, 2.9022f, 0.5f);
    juce::ColourGradient glow(k.darker(0.19f), x, y, k.brighter(0.13f), x, y + segmentHeight, false);
    glow.addColour(0.4, k.interpolatedWith(juce::Colours::white, 0.35f));
    g.setGradientFill(glow);
    g.fillRoundedRectangle(seg, 0.2f);
    g.setColour(k.interpolatedWith(juce::Colours::white, 0.65f).withAlpha(0.65f));
    g.fillRect(juce::Rectangle<float>(x + 0.35f, y + 0.749778f, 4.65f, 0.27f));
}

void drawSegment(juce::Graphics& g, float x, float y, SegmentLook look, bool lit,
                 const std::optional<juce::AffineTransform>& toPixels)
{
    // Only an unrotated, unskewed placement maps to whole pixels.
    if (! toPixels.has_value() || toPixels->mat01 != 0.0f || toPixels->mat10 != 0.0f || toPixels->mat00 <= 0.0f
        || toPixels->mat11 <= 0.0f)
    {
        drawSegment(g, x, y, look, lit);
        return;
    }
    const auto& t = *toPixels;
    const auto at = juce::Point<float>(x, y).transformedBy(t);
    const juce::Point<float> whole(std::floor(at.x), std::floor(at.y));
    const auto offset = at - whole;
    const Key key { look.lit.getARGB(),
                    look.unlit.getARGB(),
                    lit ? 1u : 0u,
                    static_cast<juce::uint32>(juce::roundToInt(t.mat00 * 1024.0f)),
                    static_cast<juce::uint32>(juce::roundToInt(t.mat11 * 1024.0f)),
                    static_cast<juce::uint32>(juce::roundToInt(offset.x * 256.0f)),
                    static_cast<juce::uint32>(juce::roundToInt(offset.y * 256.0f)) };
    // Room for the glow and a pixel of anti-aliasing on every side.
    const auto padX = static_cast<int>(std::ceil(glowReach * t.mat00)) + 1;
    const auto padY = static_cast<int>(std::ceil(glowReach * t.mat11)) + 1;
    const auto imageWidth = static_cast<int>(std::ceil(offset.x + segmentWidth * t.mat00)) + 2 * padX + 1;
    const auto imageHeight = static_cast<int>(std::ceil(offset.y + segmentHeight * t.mat11)) + 2 * padY + 1;
    // A blit the clip misses still costs the renderer's whole set-up: the image's destination,
    // taken back to g's coordinates and rounded outwards, decides first.
    const auto destination =
        juce::Rectangle<float>(whole.x - static_cast<float>(padX), whole.y - static_cast<float>(padY),
                               static_cast<float>(imageWidth), static_cast<float>(imageHeight));
    if (! g.clipRegionIntersects(destination.transformedBy(t.inverted()).getSmallestIntegerContainer()))
        return;
    auto& images = moduleImages();
    auto found = images.find(key);
    if (found == images.end())
    {
        if (images.size() >= keptImages)
            images.clear();
        juce::Image image(juce::Image::ARGB, imageWidth, imageHeight, true, juce::SoftwareImageType());
        {
            juce::Graphics r(image);
            r.addTransform(juce::AffineTransform::translation(-x, -y)
                               .scaled(t.mat00, t.mat11)
                               .translated(offset.x + static_cast<float>(padX), offset.y + static_cast<float>(padY)));
            drawSegment(r, x, y, look, lit);
        }
        found = images.emplace(key, image).first;
    }
    const auto& image = found->second;
    // Opaque, as the vectors set their own colours. At low quality a placement within a
    // rounding error of whole pixels is blitted, not resampled.
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(image, juce::AffineTransform::translation(whole.x - static_cast<float>(padX),
                                                                     whole.y - static_cast<float>(padY))
                                      .followedBy(t.inverted()));
}
} // namespace qn01::led
