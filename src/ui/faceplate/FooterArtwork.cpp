/*
 * Parses the footer logo from SVG bytes into faceplate coordinates. It keeps the whole drawing's
 * outline and, apart from it, the first seven <path> elements as the red accent. Both are moved by
 * the same transforms into a 120 x 14.4 box centred near the bottom of the plate. Null, empty or
 * unparsable input returns before out is touched.
 */
#include "ui/faceplate/FaceplateArtwork.h"

namespace qn01
{
namespace
{
const juce::Rectangle<float> footerBox { 520.0f, 307.8f, 120.0f, 14.4f };
constexpr int accentPathCount = 7; // the logo's first paths form its red accent
} // namespace

void loadFooterArtwork(PathPair& out, const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(static_cast<const char*>(data), size));
    if (xml == nullptr)
        return;
    const auto drawable = juce::Drawable::createFromSVG(*xml);
    if (drawable == nullptr)
        return;

    out.outline = drawable->getOutlineAsPath();
    int taken = 0;
    for (auto* child : xml->getChildWithTagNameIterator("path"))
    {
        // The post-increment stops after seven paths. A drawing with fewer paths just gives a
        // smaller accent.
        if (taken++ == accentPathCount)
            break;
        out.accent.addPath(juce::Drawable::parseSVGPath(child->getStringAttribute("d")));
    }

    // The fit comes from the outline alone and is applied to both paths, so the accent keeps its
    // place within the logo. The shift then centres the fitted outline's bounds on the box.
    const auto fit = out.outline.getTransformToScaleToFit(footerBox, true, juce::Justification::centred);
    out.outline.applyTransform(fit);
    out.accent.applyTransform(fit);
    const auto centre = out.outline.getBounds().getCentre();
    const auto shift =
        juce::AffineTransform::translation(footerBox.getCentreX() - centre.x, footerBox.getCentreY() - centre.y);
    out.outline.applyTransform(shift);
    out.accent.applyTransform(shift);
}
} // namespace qn01
