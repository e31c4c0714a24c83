#include "ui/screen/ScreenOverlay.h"

#include "ui/screen/ScreenLayout.h"

#include <cmath>

namespace qn01
{
namespace
{
constexpr float magnified = 1.0042f; // the red ghost: 0.42 % larger about the centre
constexpr float shrunk = 0.9958f;    // the blue ghost: 0.42 % smaller
constexpr float ghostStrength = 0.55f;
constexpr float invisibleAlpha = 0.004f; // fringe pixels fainter than this stay clear
constexpr float marginPixels = 3.0f;     // snapshot margin per unit of scale (beyond the largest offset)
const juce::Colour shrunkColour { 0xff2a74ff };
const juce::Colour magnifiedColour { 0xffff3040 };

// Buffers reused by every overlay of the module (message thread only), so a steady screen
// draws without allocating: the alpha values, the fringe and the screen rendering.
std::vector<float>& alphaBuffer()
{
    static std::vector<float> buffer;
    return buffer;
}

juce::Image& fringeImage()
{
    static juce::Image image;
    return image;
}

// The rendering of the screen the fringe is filtered from, cleared and reused while its size
// stays the same.
juce::Image& snapshotImage(int width, int height)
{
    static juce::Image image;
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height)
        image.clear(image.getBounds());
    else
        image = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    return image;
}

float sample(const std::vector<float>& a, int width, const ResampleTap& tx, const ResampleTap& ty)
{
    const auto* row0 = a.data() + static_cast<size_t>(ty.index) * static_cast<size_t>(width);
    const auto* row1 = row0 + width;
    const auto top = (1.0f - tx.fraction) * row0[tx.index] + tx.fraction * row0[tx.index + 1];
    const auto bottom = (1.0f - tx.fraction) * row1[tx.index] + tx.fraction * row1[tx.index + 1];
    return (1.0f - ty.fraction) * top + ty.fraction * bottom;
}

int roundHalfEven(float v)
{
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

std::vector<ResampleTap> makeResampleTable(int count, float centre, float scale)
{
    std::vector<ResampleTap> table(static_cast<size_t>(std::max(count, 0)));
    const auto highest = static_cast<float>(count) - 1.001f;
    for (int i = 0; i < count; ++i)
    {
        auto s = (static_cast<float>(i) + 0.5f - centre) / scale + centre - 0.5f;
        s = juce::jlimit(0.0f, std::max(highest, 0.0f), s);
        const auto index = static_cast<int>(s);
        table[static_cast<size_t>(i)] = { index, s - static_cast<float>(index) };
    }
    return table;
}

void filterScreenSnapshot(juce::Graphics& g, const juce::Image& snapshot, juce::Rectangle<float> destination,
                          juce::Point<float> centre)
{
    const auto n = snapshot.getWidth();
    const auto h = snapshot.getHeight();
    if (n <= 1 || h <= 1)
        return;

    auto& alpha = alphaBuffer();
    alpha.resize(static_cast<size_t>(n) * static_cast<size_t>(h), 0.0f);
    {
        const juce::Image::BitmapData src(snapshot, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < n; ++x)
                alpha[static_cast<size_t>(y * n + x)] =
                    static_cast<float>(reinterpret_cast<const juce::PixelARGB*>(src.getPixelPointer(x, y))->getAlpha())
                    / 255.0f;
    }

    auto& fringe = fringeImage();
    if (fringe.isValid() && fringe.getWidth() == n && fringe.getHeight() == h)
        fringe.clear(fringe.getBounds());
    else
        fringe = juce::Image(juce::Image::ARGB, n, h, true);

    const auto xm = makeResampleTable(n, centre.x, magnified);
    const auto ym = makeResampleTable(h, centre.y, magnified);
    const auto xs = makeResampleTable(n, centre.x, shrunk);
    const auto ys = makeResampleTable(h, centre.y, shrunk);

    {
        juce::Image::BitmapData dst(fringe, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < n; ++x)
            {
                const auto a = alpha[static_cast<size_t>(y * n + x)];
                const auto am = sample(alpha, n, xm[static_cast<size_t>(x)], ym[static_cast<size_t>(y)]);
                const auto as = sample(alpha, n, xs[static_cast<size_t>(x)], ys[static_cast<size_t>(y)]);
                const auto r = ghostStrength * std::max(am - a, 0.0f);
                const auto b = ghostStrength * std::max(as - a, 0.0f);
                const auto t = std::min(r + b, 1.0f);
                if (t < invisibleAlpha)
                    continue;
                const auto mix = [&](float c1, float c2) { return (b * c1 + r * c2) / (r + b); };
                const auto colour =
                    juce::Colour::fromFloatRGBA(mix(shrunkColour.getFloatRed(), magnifiedColour.getFloatRed()),
                                                mix(shrunkColour.getFloatGreen(), magnifiedColour.getFloatGreen()),
                                                mix(shrunkColour.getFloatBlue(), magnifiedColour.getFloatBlue()), t);
                *reinterpret_cast<juce::PixelARGB*>(dst.getPixelPointer(x, y)) = colour.getPixelARGB();
            }
        }
    }

    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(screenShape());
    g.drawImage(fringe, destination, juce::RectanglePlacement::stretchToFit, false);
}

void drawScreenOverlay(juce::Graphics& g, juce::Component& editor, const std::function<void(juce::Graphics&)>& painter)
{
    if (drawScreenFringe(g, editor, painter))
        drawCachedScreenGlass(g);
}

bool drawScreenFringe(juce::Graphics& g, juce::Component& editor, const std::function<void(juce::Graphics&)>& painter)
{
    const auto bezel = ScreenLayout::bezel;
    const auto I = bezel.getIntersection(g.getClipBounds());
    if (I.isEmpty())
        return false;

    const auto bx = static_cast<float>(bezel.getX());
    const auto by = static_cast<float>(bezel.getY());
    const auto bw = static_cast<float>(bezel.getWidth());
    const auto bh = static_cast<float>(bezel.getHeight());
    const auto s = std::max(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const auto W = roundHalfEven(s * bw);
    const auto H = roundHalfEven(s * bh);
    const auto sx = static_cast<float>(W) / bw;
    const auto sy = static_cast<float>(H) / bh;
    const auto m = roundHalfEven(s * marginPixels) + 2;

    const auto px0 = std::max(static_cast<int>(std::floor((static_cast<float>(I.getX()) - bx) * sx)) - m, 0);
    const auto py0 = std::max(static_cast<int>(std::floor((static_cast<float>(I.getY()) - by) * sy)) - m, 0);
    const auto px1 = std::min(static_cast<int>(std::ceil((static_cast<float>(I.getRight()) - bx) * sx)) + m, W);
    const auto py1 = std::min(static_cast<int>(std::ceil((static_cast<float>(I.getBottom()) - by) * sy)) + m, H);
    if (px1 <= px0 || py1 <= py0)
        return false;

    auto& snapshot = snapshotImage(px1 - px0, py1 - py0);
    {
        juce::Graphics sg(snapshot);
        sg.addTransform(juce::AffineTransform::translation(-bx, -by).scaled(sx, sy).translated(
            static_cast<float>(-px0), static_cast<float>(-py0)));
        if (painter)
            painter(sg);

        const auto near = I.expanded(2);
        for (auto* child : editor.getChildren())
        {
            if (! child->isVisible() || dynamic_cast<juce::TooltipWindow*>(child) != nullptr)
                continue;
            const auto cb = child->getBounds();
            if (cb.isEmpty() || ! bezel.contains(cb) || ! cb.intersects(near))
                continue;
            // Clipped to the child as JUCE clips children: a child may fill its whole clip.
            juce::Graphics::ScopedSaveState state(sg);
            sg.reduceClipRegion(cb);
            sg.setOrigin(cb.getPosition());
            child->paintEntireComponent(sg, false);
        }
    }

    const juce::Rectangle<float> destination(static_cast<float>(px0) / sx + bx, static_cast<float>(py0) / sy + by,
                                             static_cast<float>(px1 - px0) / sx, static_cast<float>(py1 - py0) / sy);
    const juce::Point<float> centre(static_cast<float>(W) / 2.0f - static_cast<float>(px0),
                                    static_cast<float>(H) / 2.0f - static_cast<float>(py0));
    filterScreenSnapshot(g, snapshot, destination, centre);
    return true;
}
} // namespace qn01
