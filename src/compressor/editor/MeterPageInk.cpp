/*
 * Caches the METER page's fixed ink as a device-pixel image for each physical scale, with one
 * layer drawn over the faceplate and one on clear pixels. Later paints copy that image instead of
 * redrawing the vectors. A layer is rendered again only when its scale changes or, for the
 * faceplate layer, when the faceplate's render count differs.
 */
#include "compressor/editor/MeterPageInk.h"

#include "ui/kit/ImageParts.h"
#include "ui/screen/ScreenLayout.h"

#include <cmath>

bool MeterPageInk::draw(juce::Graphics& g, bool overFaceplate, int faceplateRenders, const Painter& faceplate,
                        const Painter& ink)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A scale that isExactPixelScale rejects, or one below 1, returns false with nothing drawn, so
    // the caller paints the vectors itself.
    if (! qn01::isExactPixelScale(scale) || scale < 1.0f)
        return false;

    // The area an editor's screen paint covers, on whole device pixels at such a scale.
    const auto area = ScreenLayout::bezel.expanded(2);
    auto& layer = overFaceplate ? onFaceplate : alone;
    if (! layer.image.isValid() || layer.scale != scale
        || (overFaceplate && layer.faceplateRenders != faceplateRenders))
    {
        layer.scale = scale;
        layer.faceplateRenders = faceplateRenders;
        layer.image = juce::Image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                                  juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true,
                                  juce::SoftwareImageType());
        juce::Graphics r(layer.image);
        // This shifts the area's corner to the image origin and scales up, so design units land on
        // device pixels; the copy below undoes exactly this transform.
        r.addTransform(
            juce::AffineTransform::translation(static_cast<float>(-area.getX()), static_cast<float>(-area.getY()))
                .scaled(scale));
        if (overFaceplate && faceplate)
            faceplate(r);
        if (ink)
            ink(r);
    }
    qn01::drawImagePart(g, layer.image,
                        juce::AffineTransform::scale(1.0f / scale)
                            .translated(static_cast<float>(area.getX()), static_cast<float>(area.getY())));
    return true;
}
