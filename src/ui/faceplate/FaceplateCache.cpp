/*
 * Renders the faceplate once into an image sized for the graphics' physical pixel scale, then
 * draws that image on each paint. SharedFaceplate keeps two such caches: a draw uses the cache
 * already holding the current scale, or else re-renders the least recently used one.
 */
#include "ui/faceplate/FaceplateCache.h"

#include "ui/kit/ImageParts.h"

namespace qn01
{
float FaceplateCache::renderScaleFor(juce::Graphics& g)
{
    return std::max(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
}

void FaceplateCache::draw(juce::Graphics& g, juce::Rectangle<int> area, const Renderer& render)
{
    if (area.isEmpty())
        return;
    const auto scale = renderScaleFor(g);
    // A moved area with the same size keeps the image, because toUser carries the position.
    if (! image.isValid() || scale != imageScale || area.getWidth() != imageArea.getWidth()
        || area.getHeight() != imageArea.getHeight())
    {
        imageScale = scale;
        imageArea = area;
        // For example, a 1160 x 329 area at scale 2 gives a 2320 x 658 image.
        image = juce::Image(format, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                            juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true);
        juce::Graphics r(image);
        r.addTransform(juce::AffineTransform::scale(scale));
        if (render)
            render(r);
        ++renders;
    }
    // Part by part: JUCE cuts an image against a clip of several rectangles at a cost that
    // grows with the rectangles and the image's height, against one rectangle cheaply.
    const auto toUser =
        juce::AffineTransform::scale(static_cast<float>(area.getWidth()) / static_cast<float>(image.getWidth()),
                                     static_cast<float>(area.getHeight()) / static_cast<float>(image.getHeight()))
            .translated(area.getPosition().toFloat());
    // toUser shrinks image pixels back onto area: at scale 2 each pixel maps to half a unit.
    forEachClipPart(g, area, [&] { drawImagePart(g, image, toUser); });
}

void SharedFaceplate::draw(juce::Graphics& g, juce::Rectangle<int> area, const FaceplateCache::Renderer& render)
{
    const auto scale = FaceplateCache::renderScaleFor(g);
    std::size_t use = 0;
    bool held = false;
    // The first cache with a valid image at this scale wins.
    for (std::size_t i = 0; i < caches.size() && ! held; ++i)
        if (caches[i].getImage().isValid() && caches[i].renderedScale() == scale)
        {
            use = i;
            held = true;
        }
    if (! held) // the one used least recently (or never) takes the new scale
        for (std::size_t i = 1; i < caches.size(); ++i)
            if (lastUse[i] < lastUse[use])
                use = i;
    // The stamps of caches never used stay 0, so those are picked first; on equal stamps index 0
    // wins.
    lastUse[use] = ++uses;
    lastDrawn = use;
    caches[use].draw(g, area, render);
}

int SharedFaceplate::renderCount() const
{
    int renders = 0;
    for (const auto& cache : caches)
        renders += cache.renderCount();
    return renders;
}

void SharedFaceplate::invalidate()
{
    for (auto& cache : caches)
        cache.invalidate();
}
} // namespace qn01
