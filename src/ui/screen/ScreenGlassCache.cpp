// The glass is the same on every frame, and its gradient fills over the whole screen (the
// vignette's radial one above all) cost about a third of a screen repaint when drawn as
// vectors. Those layers are drawn once per physical scale into images whose pixels fall on
// the device's, then blitted; the scanlines and the thin rims stay vectors, they cost little.
//
// Layers blended into one image and then onto the screen round differently from layers
// blended onto the screen one by one (8-bit steps, a few per overlap), so only the sheen and
// the streaks share an image; the vignette has one of its own, and the layers crossing them
// are drawn directly. The images hold their layers unclipped and are blitted through the
// screen's rounded shape, so the corners' coverage is that of the vector glass. The result
// stays within 2 levels of the vector glass.
#include "ui/kit/ImageParts.h"
#include "ui/screen/ScreenLayout.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace qn01
{
namespace
{
struct GlassStep
{
    ScreenGlassLayer first, end;
    bool fromImage;
};

const GlassStep glassSteps[] = {
    { glassSheen, glassScanlines, true },
    { glassScanlines, glassVignette, false },
    { glassVignette, glassInnerEdge, true },
    { glassInnerEdge, glassLayerCount, false },
};
constexpr size_t stepCount = std::size(glassSteps);

// Editors on displays of different density draw at a few scales at once; more are rare.
constexpr size_t keptScales = 4;

struct GlassImages
{
    float scale;
    juce::Image images[stepCount];         // null for the steps drawn as vectors
    juce::Point<float> origins[stepCount]; // faceplate positions of the images' top-left pixels
};

std::vector<GlassImages>& heldGlass()
{
    static std::vector<GlassImages> held;
    return held;
}

GlassImages renderGlass(float scale)
{
    // The images' top-left pixels fall on whole device pixels, so they are blitted, not
    // resampled.
    const auto& area = ScreenLayout::bezel;
    const auto x0 = std::floor(static_cast<float>(area.getX()) * scale);
    const auto y0 = std::floor(static_cast<float>(area.getY()) * scale);
    const auto x1 = std::ceil(static_cast<float>(area.getRight()) * scale);
    const auto y1 = std::ceil(static_cast<float>(area.getBottom()) * scale);

    GlassImages glass;
    glass.scale = scale;
    for (size_t i = 0; i < stepCount; ++i)
    {
        if (! glassSteps[i].fromImage)
            continue;
        glass.images[i] = juce::Image(juce::Image::ARGB, std::max(static_cast<int>(x1 - x0), 1),
                                      std::max(static_cast<int>(y1 - y0), 1), true, juce::SoftwareImageType());
        glass.origins[i] = { x0 / scale, y0 / scale };
        juce::Graphics g(glass.images[i]);
        g.addTransform(juce::AffineTransform::scale(scale).translated(-x0, -y0));
        drawScreenGlassLayers(g, glassSteps[i].first, glassSteps[i].end, false);
    }
    return glass;
}

const GlassImages& glassFor(float scale)
{
    auto& held = heldGlass();
    for (const auto& glass : held)
        if (glass.scale == scale)
            return glass;
    if (held.size() >= keptScales)
        held.erase(held.begin());
    held.push_back(renderGlass(scale));
    return held.back();
}
} // namespace

void drawCachedScreenGlass(juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! std::isfinite(scale) || scale <= 0.0f)
    {
        drawScreenGlass(g);
        return;
    }
    const auto& glass = glassFor(scale);
    for (size_t i = 0; i < stepCount; ++i)
    {
        const auto& step = glassSteps[i];
        if (! step.fromImage)
        {
            drawScreenGlassLayers(g, step.first, step.end, true);
            continue;
        }
        juce::Graphics::ScopedSaveState state(g);
        clipToScreenShape(g);
        g.setOpacity(1.0f);
        drawImagePart(g, glass.images[i], juce::AffineTransform::scale(1.0f / scale).translated(glass.origins[i]));
    }
}
} // namespace qn01
