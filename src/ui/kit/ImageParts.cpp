#include "ui/kit/ImageParts.h"

#include <cmath>

namespace qn01
{
namespace
{
constexpr int tileSize = 16; // faceplate units: the grain at which the clip is followed

// Reused by every call (message thread only).
juce::RectangleList<int>& partsFound()
{
    static juce::RectangleList<int> areas;
    return areas;
}

// The clip cut to a block for the block's tile tests, when the transform scales (a window size
// other than 100 %): JUCE 7.0.5 then answers clipRegionIntersects from the clip's bounding box
// alone, so a clip of the needle and the meters beside the screen would hold every tile between
// them. Cut to the block, its bounding box follows the rectangles the block holds. Unscaled,
// the tests are exact as they are and nothing is cut.
class BlockClip
{
public:
    BlockClip(const juce::Graphics& g, juce::Rectangle<int> block, bool scaled)
        : context(g.getInternalContext()),
          cut(scaled && g.clipRegionIntersects(block))
    {
        if (cut)
        {
            context.saveState();
            holds = context.clipToRectangle(block);
        }
        else
            holds = g.clipRegionIntersects(block);
    }
    ~BlockClip()
    {
        if (cut)
            context.restoreState();
    }
    bool holdsSome() const { return holds; }

private:
    juce::LowLevelGraphicsContext& context;
    const bool cut;
    bool holds = false;

    JUCE_DECLARE_NON_COPYABLE(BlockClip)
};
} // namespace

bool isExactPixelScale(float scale)
{
    int exponent = 0;
    return std::isfinite(scale) && scale > 0.0f && std::frexp(scale, &exponent) == 0.5f;
}

void drawImagePart(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& imageToUser)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const bool oneToOne = isExactPixelScale(scale) && imageToUser.mat01 == 0.0f && imageToUser.mat10 == 0.0f
                          && imageToUser.mat00 * scale == 1.0f && imageToUser.mat11 * scale == 1.0f;
    if (! oneToOne || ! image.isValid())
    {
        g.drawImageTransformed(image, imageToUser);
        return;
    }
    // The clip's bounds in image pixels, with a pixel to spare on every side.
    const auto reach = g.getClipBounds()
                           .toFloat()
                           .transformedBy(imageToUser.inverted())
                           .expanded(1.0f)
                           .getSmallestIntegerContainer()
                           .getIntersection(image.getBounds());
    if (reach.isEmpty())
        return;
    if (reach == image.getBounds())
    {
        g.drawImageTransformed(image, imageToUser);
        return;
    }
    g.drawImageTransformed(
        image.getClippedImage(reach),
        juce::AffineTransform::translation(static_cast<float>(reach.getX()), static_cast<float>(reach.getY()))
            .followedBy(imageToUser));
}

const juce::RectangleList<int>& clipParts(const juce::Graphics& g, juce::Rectangle<int> area)
{
    auto& parts = partsFound();
    parts.clear();
    area = area.getIntersection(g.getClipBounds());
    const bool scaled = g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f;
    // Blocks of 4 x 4 tiles first, so that a large area (the whole editor) with a small clip
    // asks about few tiles; runs cut at a block's edge are joined again by consolidate.
    constexpr int blockSize = 4 * tileSize;
    for (int by = area.getY(); by < area.getBottom(); by += blockSize)
        for (int bx = area.getX(); bx < area.getRight(); bx += blockSize)
        {
            const auto block = juce::Rectangle<int>(bx, by, blockSize, blockSize).getIntersection(area);
            const BlockClip blockClip(g, block, scaled);
            if (! blockClip.holdsSome())
                continue;
            for (int ty = block.getY(); ty < block.getBottom(); ty += tileSize)
            {
                int runStart = -1;
                for (int tx = block.getX();; tx += tileSize)
                {
                    const bool touched = tx < block.getRight()
                                         && g.clipRegionIntersects(
                                             juce::Rectangle<int>(tx, ty, tileSize, tileSize).getIntersection(block));
                    if (touched && runStart < 0)
                        runStart = tx;
                    if (! touched && runStart >= 0)
                    {
                        parts.add(juce::Rectangle<int>::leftTopRightBottom(runStart, ty, tx, ty + tileSize)
                                      .getIntersection(block));
                        runStart = -1;
                    }
                    if (tx >= block.getRight())
                        break;
                }
            }
        }
    parts.consolidate();
    return parts;
}

void forEachClipPart(juce::Graphics& g, juce::Rectangle<int> area, const std::function<void()>& draw)
{
    // Taken before the first part narrows the clip; draw may call clipParts or this again.
    const auto parts = clipParts(g, area);
    for (const auto& part : parts)
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(part);
        draw();
    }
}
} // namespace qn01
