#include "ui/faceplate/PathShadow.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace qn01
{
namespace
{
constexpr int tilePixels = 32; // a tile's edge in device pixels

// One pass of the three-tap box blur along a line of num values, delta apart: each value
// becomes the rounded mean of itself and its neighbours, the missing ones outside counting 0.
void blurLine(juce::uint8* d, int num, int delta)
{
    juce::uint32 last = d[0];
    d[0] = static_cast<juce::uint8>((d[0] + d[delta] + 1) / 3);
    d += delta;
    for (int i = num - 2; i > 0; --i)
    {
        const juce::uint32 next = d[0];
        d[0] = static_cast<juce::uint8>((last + d[0] + d[delta] + 1) / 3);
        d += delta;
        last = next;
    }
    d[0] = static_cast<juce::uint8>((last + d[0] + 1) / 3);
}

// The same passes down every column at once, a row at a time.
void blurColumns(juce::uint8* data, int width, int height, int stride, std::vector<juce::uint8>& last)
{
    last.assign(data, data + width);
    for (int x = 0; x < width; ++x)
        data[x] = static_cast<juce::uint8>((data[x] + data[stride + x] + 1) / 3);
    for (int y = 1; y < height - 1; ++y)
    {
        auto* row = data + y * stride;
        const auto* below = row + stride;
        for (int x = 0; x < width; ++x)
        {
            const juce::uint32 next = row[x];
            row[x] = static_cast<juce::uint8>((last[static_cast<size_t>(x)] + row[x] + below[x] + 1) / 3);
            last[static_cast<size_t>(x)] = static_cast<juce::uint8>(next);
        }
    }
    auto* row = data + (height - 1) * stride;
    for (int x = 0; x < width; ++x)
        row[x] = static_cast<juce::uint8>((last[static_cast<size_t>(x)] + row[x] + 1) / 3);
}

// radius x 2 passes along every row, then as many down every column.
void blur(juce::Image& image, int radius)
{
    const juce::Image::BitmapData bm(image, juce::Image::BitmapData::readWrite);
    const int passes = 2 * radius;
    for (int y = 0; y < bm.height; ++y)
        for (int i = 0; i < passes; ++i)
            blurLine(bm.getLinePointer(y), bm.width, 1);
    std::vector<juce::uint8> last;
    for (int i = 0; i < passes; ++i)
        blurColumns(bm.data, bm.width, bm.height, bm.lineStride, last);
}

bool allZero(const juce::Image& mask, juce::Rectangle<int> area)
{
    area = area.getIntersection(mask.getBounds());
    if (area.isEmpty())
        return true;
    const juce::Image::BitmapData bm(mask, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* row = bm.getLinePointer(y);
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

// Every element of the path, and its fill rule.
std::int64_t pathHash(const juce::Path& path)
{
    std::uint64_t h = path.isUsingNonZeroWinding() ? 1469598103934665603ull : 1099511628211ull;
    const auto mix = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (juce::Path::Iterator i(path); i.next();)
    {
        h = (h ^ static_cast<std::uint64_t>(i.elementType)) * 1099511628211ull;
        for (const float v : { i.x1, i.y1, i.x2, i.y2, i.x3, i.y3 })
            mix(v);
    }
    return static_cast<std::int64_t>(h);
}

// Masks by path, radius, offset and box; the faceplates' few, kept for the module (message
// thread only).
using MaskKey = std::array<std::int64_t, 8>;
std::map<MaskKey, juce::Image>& moduleMasks()
{
    static std::map<MaskKey, juce::Image> masks;
    return masks;
}

// Which tiles of a box the clip covers any pixel of (a pixel to spare each way), from one
// scan of the clip: the exact clip is then built only for those.
class TouchedTiles
{
public:
    TouchedTiles(juce::Rectangle<int> box)
        : origin(box.getPosition()),
          columns((box.getWidth() + tilePixels - 1) / tilePixels),
          rows((box.getHeight() + tilePixels - 1) / tilePixels),
          marks(static_cast<size_t>(columns * rows), false)
    {}

    bool contains(int x, int y) const
    {
        const int column = (x - origin.x) / tilePixels, row = (y - origin.y) / tilePixels;
        return column >= 0 && row >= 0 && column < columns && row < rows
               && marks[static_cast<size_t>(row * columns + column)];
    }

    // EdgeTable::iterate's callbacks.
    void setEdgeTableYPos(int newY) { y = newY; }
    void handleEdgeTablePixel(int x, int alpha) { handleEdgeTableLine(x, 1, alpha); }
    void handleEdgeTablePixelFull(int x) { handleEdgeTableLine(x, 1, 255); }
    void handleEdgeTableLineFull(int x, int width) { handleEdgeTableLine(x, width, 255); }
    void handleEdgeTableLine(int x, int width, int alpha)
    {
        if (alpha <= 0 || width <= 0)
            return;
        const auto first = juce::jmax(0, (x - 1 - origin.x) / tilePixels);
        const auto last = juce::jmin(columns - 1, (x + width - origin.x) / tilePixels);
        for (int row = juce::jmax(0, (y - 1 - origin.y) / tilePixels);
             row <= juce::jmin(rows - 1, (y + 1 - origin.y) / tilePixels); ++row)
            for (int column = first; column <= last; ++column)
                marks[static_cast<size_t>(row * columns + column)] = true;
    }

private:
    juce::Point<int> origin;
    int columns, rows, y = 0;
    std::vector<bool> marks;
};

TouchedTiles tilesTouched(const juce::Path& clip, const juce::AffineTransform& toPixels, juce::Rectangle<int> box)
{
    TouchedTiles tiles(box);
    juce::EdgeTable coverage(box.expanded(1), clip, toPixels);
    coverage.iterate(tiles);
    return tiles;
}
} // namespace

juce::AffineTransform faceplateToPixels(juce::Graphics& g)
{
    return juce::AffineTransform::scale(g.getInternalContext().getPhysicalPixelScaleFactor());
}

ShadowMask renderShadowMask(juce::Rectangle<int> clipBounds, const juce::DropShadow& shadow, const juce::Path& path)
{
    const auto area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset)
                          .expanded(shadow.radius + 1)
                          .getIntersection(clipBounds.expanded(shadow.radius + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return {};

    // The mask depends on nothing but these, not on the scale: the module keeps it.
    const MaskKey key { pathHash(path), shadow.radius, shadow.offset.x, shadow.offset.y,
                        area.getX(),    area.getY(),   area.getWidth(), area.getHeight() };
    auto& kept = moduleMasks()[key];
    if (kept.isValid())
        return { kept, area.getPosition() };

    juce::Image mask(juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics m(mask);
        m.setColour(juce::Colours::white);
        m.fillPath(path, juce::AffineTransform::translation(static_cast<float>(shadow.offset.x - area.getX()),
                                                            static_cast<float>(shadow.offset.y - area.getY())));
    }
    blur(mask, shadow.radius);
    kept = mask;
    return { mask, area.getPosition() };
}

void drawPathShadow(juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path, const juce::Path& clip,
                    const juce::AffineTransform& toPixels)
{
    // The box drawForPath would size its mask by: the clip as it would stand.
    juce::Rectangle<int> clipBounds;
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(clip);
        if (g.isClipEmpty())
            return;
        clipBounds = g.getClipBounds();
    }
    const auto mask = renderShadowMask(clipBounds, shadow, path);
    if (! mask.alpha.isValid())
        return;

    const auto maskToPixels = juce::AffineTransform::translation(mask.origin.toFloat()).followedBy(toPixels);
    const auto fromPixels = toPixels.inverted();
    const auto box = mask.alpha.getBounds()
                         .toFloat()
                         .transformedBy(maskToPixels)
                         .getSmallestIntegerContainer()
                         .getIntersection(clip.getBounds().transformedBy(toPixels).getSmallestIntegerContainer());

    // Each tile's share of the shadow (the colour through the resampled mask and the clip) is
    // drawn into a tile image of whole pixels, then laid on the graphics pixel for pixel: a
    // plain blit, where filling the graphics through the mask would clip its whole area.
    if (box.isEmpty())
        return;
    const auto touched = tilesTouched(clip, toPixels, box);
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    juce::Image tile(juce::Image::ARGB, tilePixels, tilePixels, false);
    for (int ty = box.getY(); ty < box.getBottom(); ty += tilePixels)
        for (int tx = box.getX(); tx < box.getRight(); tx += tilePixels)
        {
            if (! touched.contains(tx, ty))
                continue;
            const juce::Rectangle<float> area(static_cast<float>(tx), static_cast<float>(ty),
                                              static_cast<float>(tilePixels), static_cast<float>(tilePixels));
            // The mask pixels this tile samples, with pixels to spare for the filter.
            const auto sampled =
                (area.transformedBy(fromPixels).getSmallestIntegerContainer().expanded(2) - mask.origin)
                    .getIntersection(mask.alpha.getBounds());
            if (allZero(mask.alpha, sampled))
                continue;
            tile.clear(tile.getBounds());
            {
                const auto toTile = toPixels.translated(static_cast<float>(-tx), static_cast<float>(-ty));
                juce::Graphics t(tile);
                t.reduceClipRegion(clip, toTile);
                if (t.isClipEmpty())
                    continue;
                t.setColour(shadow.colour);
                // Only the part of the mask the tile samples: the same pixels, read from a
                // small image.
                t.drawImageTransformed(
                    mask.alpha.getClippedImage(sampled),
                    juce::AffineTransform::translation((mask.origin + sampled.getPosition()).toFloat())
                        .followedBy(toTile),
                    true);
            }
            g.drawImageTransformed(tile, juce::AffineTransform::translation(area.getPosition()).followedBy(fromPixels));
        }
}
} // namespace qn01
