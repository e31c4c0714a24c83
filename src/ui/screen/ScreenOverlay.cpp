#include "ui/screen/ScreenOverlay.h"

#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace qn01
{
namespace
{
constexpr float marginPixels = 3.0f; // snapshot margin per unit of scale (beyond the largest offset)

// The rendering of the screen the fringe is filtered from (message thread only). It only
// grows, so a steady screen draws without allocating; a rendering uses its top-left part.
juce::Image& snapshotImage(int width, int height)
{
    static juce::Image image;
    if (! image.isValid() || image.getWidth() < width || image.getHeight() < height)
        image = juce::Image(juce::Image::ARGB, std::max(width, image.isValid() ? image.getWidth() : 0),
                            std::max(height, image.isValid() ? image.getHeight() : 0), true, juce::SoftwareImageType());
    return image;
}

// Reused by every overlay of the module (message thread only).
juce::RectangleList<int>& wantedAreas()
{
    static juce::RectangleList<int> areas;
    return areas;
}

juce::RectangleList<int>& renderedAreas()
{
    static juce::RectangleList<int> areas;
    return areas;
}

int roundHalfEven(float v)
{
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

void drawScreenOverlay(juce::Graphics& g, juce::Component& editor, const std::function<void(juce::Graphics&)>& painter)
{
    // The overlay paints over the editor's children, and a tooltip window is one of them: its
    // box stays out of the overlay's clip, so the screen never shows through a tip over it.
    const juce::Graphics::ScopedSaveState state(g);
    for (auto* child : editor.getChildren())
        if (child->isVisible() && dynamic_cast<juce::TooltipWindow*>(child) != nullptr)
            g.excludeClipRegion(child->getBounds());
    // The glass is clipped to the screen's rounded shape; against a clip of several small
    // rectangles that shape's clip spans their whole bounding box, so it is drawn part by part
    // (its rim reaches 3 units past the bezel).
    if (drawScreenFringe(g, editor, painter))
        forEachClipPart(g, ScreenLayout::bezel.expanded(4), [&g] { drawCachedScreenGlass(g); });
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

    // A repaint's clip is often a few small rectangles far apart (the needle, a bar, the meters
    // beside the screen): the fringe is filtered, and the page rendered, only in the parts of
    // the screen the clip touches.
    const juce::Rectangle<int> used(0, 0, px1 - px0, py1 - py0);
    const auto toSnapshot = [&](juce::Rectangle<int> area) {
        const auto x0 = static_cast<int>(std::floor((static_cast<float>(area.getX()) - bx) * sx)) - px0 - 1;
        const auto y0 = static_cast<int>(std::floor((static_cast<float>(area.getY()) - by) * sy)) - py0 - 1;
        const auto x1 = static_cast<int>(std::ceil((static_cast<float>(area.getRight()) - bx) * sx)) - px0 + 1;
        const auto y1 = static_cast<int>(std::ceil((static_cast<float>(area.getBottom()) - by) * sy)) - py0 + 1;
        return juce::Rectangle<int>::leftTopRightBottom(x0, y0, x1, y1).getIntersection(used);
    };
    auto& wanted = wantedAreas();
    auto& rendered = renderedAreas();
    wanted.clear();
    rendered.clear();
    for (const auto& part : clipParts(g, I))
    {
        const auto area = toSnapshot(part);
        wanted.add(area);
        rendered.add(area.expanded(m).getIntersection(used));
    }
    if (wanted.isEmpty())
        return false;

    auto& snapshot = snapshotImage(used.getWidth(), used.getHeight());
    {
        const juce::Image::BitmapData pixels(snapshot, juce::Image::BitmapData::writeOnly);
        for (const auto& area : rendered)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                std::fill_n(reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(area.getX(), y)), area.getWidth(),
                            juce::PixelARGB(0, 0, 0, 0));
    }
    // One rendering per area: the areas do not overlap, and JUCE cuts each shape against a
    // one-rectangle clip far more cheaply than against a list of them.
    rendered.consolidate();
    juce::Graphics sg(snapshot);
    const auto toSnapshotPixels = juce::AffineTransform::translation(-bx, -by).scaled(sx, sy).translated(
        static_cast<float>(-px0), static_cast<float>(-py0));
    const auto near = I.expanded(2);
    for (const auto& area : rendered)
    {
        juce::Graphics::ScopedSaveState inArea(sg);
        sg.reduceClipRegion(area); // in snapshot pixels, before the transform
        sg.addTransform(toSnapshotPixels);
        if (painter)
            painter(sg);

        for (auto* child : editor.getChildren())
        {
            if (! child->isVisible() || dynamic_cast<juce::TooltipWindow*>(child) != nullptr)
                continue;
            const auto cb = child->getBounds();
            if (cb.isEmpty() || ! bezel.contains(cb) || ! cb.intersects(near) || ! sg.clipRegionIntersects(cb))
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
    filterScreenSnapshot(g, snapshot, used, destination, centre, wanted);
    return true;
}
} // namespace qn01
