// The colour fringe of a rendered screen. Most of a screen is clear ink background, and a
// repaint usually needs a few small areas of it, so the filter reads only the areas it is
// asked for (grown by how far its samples reach), skips rows and spans whose samples are all
// clear, and writes the premultiplied pixels directly with the same float arithmetic and
// rounding as juce::Colour would: the fringe is the same pixel for pixel as filtering every
// pixel.
#include "ui/screen/ScreenOverlay.h"

#include "ui/kit/ImageParts.h"
#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace qn01
{
namespace
{
constexpr float magnified = 1.0042f; // the red ghost: 0.42 % larger about the centre
constexpr float shrunk = 0.9958f;    // the blue ghost: 0.42 % smaller
constexpr float ghostStrength = 0.55f;
constexpr float invisibleAlpha = 0.004f; // fringe pixels fainter than this stay clear
const juce::Colour shrunkColour { 0xff2a74ff };
const juce::Colour magnifiedColour { 0xffff3040 };

// What the filter keeps between calls (message thread only), so a steady screen filters
// without allocating: the alpha values, the ink span of each row, the resample tables and
// the fringe image, which only grows.
struct FilterBuffers
{
    std::vector<float> alpha;
    std::vector<int> inkFrom, inkTo; // per row: the first and one past the last non-clear pixel read
    std::vector<ResampleTap> xm, ym, xs, ys;
    juce::Image fringe;
};

FilterBuffers& buffers()
{
    static FilterBuffers held;
    return held;
}

float sample(const float* a, int width, const ResampleTap& tx, const ResampleTap& ty)
{
    const auto* row0 = a + static_cast<size_t>(ty.index) * static_cast<size_t>(width);
    const auto* row1 = row0 + width;
    const auto top = (1.0f - tx.fraction) * row0[tx.index] + tx.fraction * row0[tx.index + 1];
    const auto bottom = (1.0f - tx.fraction) * row1[tx.index] + tx.fraction * row1[tx.index + 1];
    return (1.0f - ty.fraction) * top + ty.fraction * bottom;
}

// juce::Colour's float-to-byte conversion.
juce::uint8 toByte(float v)
{
    return v <= 0.0f ? 0 : (v >= 1.0f ? 255 : static_cast<juce::uint8>(juce::roundToInt(v * 255.0f)));
}

// How far from a pixel the taps of a table reach, either way.
int reachOf(const std::vector<ResampleTap>& table)
{
    int reach = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto at = static_cast<int>(i);
        reach = std::max({ reach, std::abs(table[i].index - at), std::abs(table[i].index + 1 - at) });
    }
    return reach;
}
} // namespace

void fillResampleTable(std::vector<ResampleTap>& table, int count, float centre, float scale)
{
    table.resize(static_cast<size_t>(std::max(count, 0)));
    const auto highest = static_cast<float>(count) - 1.001f;
    for (int i = 0; i < count; ++i)
    {
        auto s = (static_cast<float>(i) + 0.5f - centre) / scale + centre - 0.5f;
        s = juce::jlimit(0.0f, std::max(highest, 0.0f), s);
        const auto index = static_cast<int>(s);
        table[static_cast<size_t>(i)] = { index, s - static_cast<float>(index) };
    }
}

std::vector<ResampleTap> makeResampleTable(int count, float centre, float scale)
{
    std::vector<ResampleTap> table;
    fillResampleTable(table, count, centre, scale);
    return table;
}

void filterScreenSnapshot(juce::Graphics& g, const juce::Image& snapshot, juce::Rectangle<float> destination,
                          juce::Point<float> centre)
{
    filterScreenSnapshot(g, snapshot, snapshot.getBounds(), destination, centre,
                         juce::RectangleList<int>(snapshot.getBounds()));
}

void filterScreenSnapshot(juce::Graphics& g, const juce::Image& snapshot, juce::Rectangle<int> used,
                          juce::Rectangle<float> destination, juce::Point<float> centre,
                          const juce::RectangleList<int>& areas)
{
    used = used.getIntersection(snapshot.getBounds()).withPosition(0, 0);
    const auto n = used.getWidth();
    const auto h = used.getHeight();
    if (n <= 1 || h <= 1)
        return;

    auto& held = buffers();
    fillResampleTable(held.xm, n, centre.x, magnified);
    fillResampleTable(held.ym, h, centre.y, magnified);
    fillResampleTable(held.xs, n, centre.x, shrunk);
    fillResampleTable(held.ys, h, centre.y, shrunk);
    const auto reachX = std::max(reachOf(held.xm), reachOf(held.xs));
    const auto reachY = std::max(reachOf(held.ym), reachOf(held.ys));

    // The alpha of every pixel a wanted pixel's taps read, and each row's span of ink.
    held.alpha.resize(static_cast<size_t>(n) * static_cast<size_t>(h));
    held.inkFrom.assign(static_cast<size_t>(h), n);
    held.inkTo.assign(static_cast<size_t>(h), 0);
    auto* alpha = held.alpha.data();
    {
        const juce::Image::BitmapData src(snapshot, juce::Image::BitmapData::readOnly);
        for (const auto& wanted : areas)
        {
            const auto read = wanted.expanded(reachX, reachY).getIntersection(used);
            for (int y = read.getY(); y < read.getBottom(); ++y)
            {
                auto& from = held.inkFrom[static_cast<size_t>(y)];
                auto& to = held.inkTo[static_cast<size_t>(y)];
                for (int x = read.getX(); x < read.getRight(); ++x)
                {
                    const auto byte = reinterpret_cast<const juce::PixelARGB*>(src.getPixelPointer(x, y))->getAlpha();
                    alpha[static_cast<size_t>(y * n + x)] = static_cast<float>(byte) / 255.0f;
                    if (byte != 0)
                    {
                        from = std::min(from, x);
                        to = std::max(to, x + 1);
                    }
                }
            }
        }
    }

    const auto shrunkRed = shrunkColour.getFloatRed(), shrunkGreen = shrunkColour.getFloatGreen(),
               shrunkBlue = shrunkColour.getFloatBlue();
    const auto magnifiedRed = magnifiedColour.getFloatRed(), magnifiedGreen = magnifiedColour.getFloatGreen(),
               magnifiedBlue = magnifiedColour.getFloatBlue();
    auto& fringe = held.fringe;
    if (! fringe.isValid() || fringe.getWidth() < n || fringe.getHeight() < h)
        fringe = juce::Image(juce::Image::ARGB, std::max(n, fringe.isValid() ? fringe.getWidth() : 0),
                             std::max(h, fringe.isValid() ? fringe.getHeight() : 0), true);

    {
        juce::Image::BitmapData dst(fringe, juce::Image::BitmapData::readWrite);
        // Cleared only where it is filtered, and a pixel around for the blit's resampling: g's
        // clip keeps the rest from showing.
        for (const auto& wanted : areas)
        {
            const auto area = wanted.expanded(1).getIntersection(used);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                std::fill_n(reinterpret_cast<juce::PixelARGB*>(dst.getPixelPointer(area.getX(), y)), area.getWidth(),
                            juce::PixelARGB(0, 0, 0, 0));
        }
        for (const auto& wanted : areas)
        {
            const auto area = wanted.getIntersection(used);
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                // The ink this row's taps can see: none means a clear row.
                const auto& tm = held.ym[static_cast<size_t>(y)];
                const auto& ts = held.ys[static_cast<size_t>(y)];
                int from = n, to = 0;
                for (const auto row : { y, tm.index, tm.index + 1, ts.index, ts.index + 1 })
                {
                    from = std::min(from, held.inkFrom[static_cast<size_t>(row)]);
                    to = std::max(to, held.inkTo[static_cast<size_t>(row)]);
                }
                const auto x0 = std::max(area.getX(), from - reachX);
                const auto x1 = std::min(area.getRight(), to + reachX);
                for (int x = x0; x < x1; ++x)
                {
                    const auto a = alpha[static_cast<size_t>(y * n + x)];
                    const auto am = sample(alpha, n, held.xm[static_cast<size_t>(x)], tm);
                    const auto as = sample(alpha, n, held.xs[static_cast<size_t>(x)], ts);
                    const auto r = ghostStrength * std::max(am - a, 0.0f);
                    const auto b = ghostStrength * std::max(as - a, 0.0f);
                    const auto t = std::min(r + b, 1.0f);
                    if (t < invisibleAlpha)
                        continue;
                    const auto mix = [&](float c1, float c2) { return (b * c1 + r * c2) / (r + b); };
                    juce::PixelARGB pixel(toByte(t), toByte(mix(shrunkRed, magnifiedRed)),
                                          toByte(mix(shrunkGreen, magnifiedGreen)),
                                          toByte(mix(shrunkBlue, magnifiedBlue)));
                    pixel.premultiply();
                    *reinterpret_cast<juce::PixelARGB*>(dst.getPixelPointer(x, y)) = pixel;
                }
            }
        }
    }

    // As g.drawImage(image, destination, stretchToFit) places it, part by part (see drawImagePart).
    const auto image = fringe.getClippedImage(used);
    const auto placed = juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                            .getTransformToFit(image.getBounds().toFloat(), destination);
    forEachClipPart(g, destination.getSmallestIntegerContainer(), [&] {
        clipToScreenShape(g);
        drawImagePart(g, image, placed);
    });
}
} // namespace qn01
