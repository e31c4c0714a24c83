/*
 * Loads and paints the header lettering and stripes. loadHeaderArtwork sorts an SVG's filled paths
 * by class into model letters, word mark, series line and three stripe groups chosen by fill
 * colour. drawHeaderArtwork maps these through t into faceplate coordinates and paints them in
 * this order: a white highlight under the stripes and series line, the stripe groups, the engraved
 * series line, then both letter sets through drawHeaderPaths and the wear from
 * drawHeaderDecoration. headerPlacement gives a t that puts the model letters' left edge at x 34.5
 * and the top of all lettering at y 16.5.
 */
#include "ui/faceplate/FaceplateArtwork.h"

namespace qn01
{
namespace
{
// The highlight under stripes and series line, offset down and a little right.
const juce::AffineTransform underHighlight = juce::AffineTransform::translation(0.12f, 0.4f);

// This is an even-odd path of a rectangle 3 units beyond b plus the shape shifted by (dx, dy).
// Once clipped to the shape, it fills only the sliver the shifted copy leaves uncovered: a thin
// band along the edges facing away from the shift.
juce::Path bandAround(juce::Rectangle<float> b, const juce::Path& shape, float dx, float dy)
{
    juce::Path p;
    p.setUsingNonZeroWinding(false);
    p.addRectangle(b.expanded(3.0f));
    p.addPath(shape, juce::AffineTransform::translation(dx, dy));
    return p;
}
} // namespace

void loadHeaderArtwork(HeaderArtwork& out, const void* data, int size)
{
    // Clearing first means a failed or empty parse leaves no paths behind from an earlier call.
    out.model.clear();
    out.word.clear();
    out.series.clear();
    for (auto& group : out.stripes)
        group.clear();

    if (data == nullptr || size <= 0)
        return;
    const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(static_cast<const char*>(data), size));
    if (xml == nullptr)
        return;

    for (auto* child : xml->getChildWithTagNameIterator("path"))
    {
        const auto fill = child->getStringAttribute("fill");
        // Paths without a fill are skipped. A path whose class matches none below is dropped.
        if (fill == "none")
            continue;
        const auto p = juce::Drawable::parseSVGPath(child->getStringAttribute("d"));
        const auto c = child->getStringAttribute("class");
        if (c == "model")
            out.model.addPath(p);
        else if (c == "word")
            out.word.addPath(p);
        else if (c == "series")
            out.series.addPath(p);
        else if (c == "stripe" || c == "stripe-join" || c == "script")
        {
            // The fill is upper-cased before it is compared with headerStripeFills. A stripe whose
            // fill matches no entry is dropped.
            const auto upper = fill.toUpperCase();
            for (size_t i = 0; i < headerStripeFills.size(); ++i)
                if (upper == headerStripeFills[i])
                    out.stripes[i].push_back(p);
        }
    }
}

void drawHeaderArtwork(HeaderArtwork& art, juce::Graphics& g, const juce::AffineTransform& t, juce::Colour engraving,
                       const juce::Image& texture, int variant)
{
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    for (const auto& group : art.stripes)
        for (const auto& p : group)
            g.fillPath(p, t.followedBy(underHighlight));
    g.fillPath(art.series, t.followedBy(underHighlight));

    // Group 2 is painted first, so group 0 ends up on top where stripes overlap.
    for (int i = 2; i >= 0; --i)
    {
        g.setColour(headerStripeColours[static_cast<size_t>(i)]);
        for (const auto& p : art.stripes[static_cast<size_t>(i)])
            g.fillPath(p, t);
    }

    g.setColour(engraving);
    g.fillPath(art.series, t);

    // The letters are transformed as copies, so drawHeaderPaths and the decoration work in
    // faceplate coordinates while art keeps its source coordinates.
    auto m = art.model;
    m.applyTransform(t);
    auto w = art.word;
    w.applyTransform(t);
    drawHeaderPaths(g, m, juce::Colour(0xffeef0ec), juce::Colour(0xfffcfcfa), engraving, texture,
                    HeaderPathStyle::modelLetters());
    drawHeaderPaths(g, w, juce::Colour(0xff22272a), juce::Colour(0xff3a4145), engraving, texture,
                    HeaderPathStyle::wordMark());
    drawHeaderDecoration(art, g, t, m, w, texture, variant);
}

void drawHeaderPaths(juce::Graphics& g, const juce::Path& P, juce::Colour top, juce::Colour bottom,
                     juce::Colour engraving, const juce::Image& texture, const HeaderPathStyle& s)
{
    if (P.isEmpty())
        return;
    const auto b = P.getBounds();

    // P is filled with only an offset, so it must already be in faceplate coordinates.
    g.setColour(juce::Colours::white.withAlpha(s.highlightAlpha));
    g.fillPath(P, juce::AffineTransform::translation(s.highlightDx, s.highlightDy));

    if (s.outline)
    {
        g.setColour(engraving.withAlpha(0.7f));
        g.strokePath(P, juce::PathStrokeType(0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    // Everything from here on is clipped to P. The saved state restores the clip on return.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(P);

    g.setGradientFill(juce::ColourGradient(top, 0.0f, b.getY(), bottom, 0.0f, b.getBottom(), false));
    // The gradient covers the bounds plus 2 units on each side. std::max keeps the size
    // non-negative.
    g.fillRect(juce::Rectangle<float>(b.getX() - 2.0f, b.getY() - 2.0f, std::max(b.getWidth() + 4.0f, 0.0f),
                                      std::max(b.getHeight() + 4.0f, 0.0f)));

    g.setOpacity(s.textureOpacity);
    // The texture is drawn at the origin, so it lines up with the steel only when g's origin is
    // the faceplate's.
    g.drawImageAt(texture, 0, 0);
    g.setOpacity(1.0f);

    if (s.innerLightAlpha > 0.0f)
    {
        g.setColour(juce::Colours::white.withAlpha(s.innerLightAlpha));
        g.fillPath(bandAround(b, P, -0.18f, -0.5f));
    }

    // Every band has the same alpha and each one reaches the edge, so the stacked shade is darkest
    // nearest the edge. With 3 steps, the strip within one step of the edge is covered three
    // times.
    for (int k = s.shadowSteps; k >= 1; --k)
    {
        const auto step = static_cast<float>(k);
        g.setColour(juce::Colours::black.withAlpha(s.shadowAlpha));
        g.fillPath(bandAround(b, P, step * s.shadowDx, step * s.shadowDy));
    }
}
// The result is a translation only, so the art keeps its own scale.
juce::AffineTransform headerPlacement(const HeaderArtwork& art)
{
    constexpr float headerLeft = 34.5f;
    constexpr float headerTop = 16.5f;
    const auto modelBox = art.model.getBounds();
    const auto markBox = modelBox.getUnion(art.word.getBounds());
    return juce::AffineTransform::translation(headerLeft - modelBox.getX(), headerTop - markBox.getY());
}
} // namespace qn01
