/*
 * Turns text into glyph outlines, fits them into a box and writes paths as SVG path data.
 * glyphOutlines sets text at a working height of 100 with no fixed position, boundsOf measures the
 * set, place rescales and slants it onto the faceplate, and svgPathData serialises any path with
 * coordinates cut to three decimals.
 */
#include "Lettering.h"

namespace artwork
{
std::vector<juce::Path> glyphOutlines(const juce::Typeface::Ptr& typeface, const juce::String& text, float tracking)
{
    juce::Font font(typeface);
    // Only proportions matter at this size, since place later rescales to the wanted height.
    font = font.withHeight(100.0f);
    font.setExtraKerningFactor(tracking);
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText(font, text, 0.0f, 0.0f);
    std::vector<juce::Path> glyphs;
    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
    {
        juce::Path p;
        arrangement.getGlyph(i).createPath(p);
        // Spaces give empty paths; skipping them keeps boundsOf from taking in the origin.
        if (! p.isEmpty())
            glyphs.push_back(std::move(p));
    }
    return glyphs;
}

juce::Rectangle<float> boundsOf(const std::vector<juce::Path>& glyphs)
{
    juce::Rectangle<float> b;
    for (const auto& p : glyphs)
        b = b.isEmpty() ? p.getBounds() : b.getUnion(p.getBounds());
    return b;
}

void place(std::vector<juce::Path>& glyphs, float x, float y, float height, float shear)
{
    const auto b = boundsOf(glyphs);
    const auto s = height / b.getHeight();
    // Puts the box's bottom-left at the origin, so shear slants about the base: with shear 0.24
    // and height 19, the top moves 4.56 units right; the final move sets the bottom at y + height.
    const auto t = juce::AffineTransform::translation(-b.getX(), -b.getBottom())
                       .scaled(s)
                       .followedBy(juce::AffineTransform::shear(-shear, 0.0f))
                       .translated(x, y + height);
    for (auto& p : glyphs)
        p.applyTransform(t);
    // After slanting, the left edge moves: bring it back to x.
    const auto nb = boundsOf(glyphs);
    for (auto& p : glyphs)
        p.applyTransform(juce::AffineTransform::translation(x - nb.getX(), 0.0f));
}

juce::String svgPathData(const juce::Path& path)
{
    const auto n = [](float v) {
        // Rounds to thousandths, then strips trailing zeros and the dot, e.g. 12.5 becomes
        // "12.500" then "12.5", and 3 becomes "3".
        auto s = juce::String(static_cast<double>(juce::roundToInt(v * 1000.0f)) / 1000.0, 3);
        while (s.containsChar('.') && (s.endsWithChar('0') || s.endsWithChar('.')))
            s = s.dropLastCharacters(1);
        // Tiny negatives such as -0.0004 round to "-0", written as "0" so output stays identical.
        return s == "-0" ? juce::String("0") : s;
    };
    juce::String d;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                d << "M" << n(it.x1) << " " << n(it.y1);
                break;
            case juce::Path::Iterator::lineTo:
                d << "L" << n(it.x1) << " " << n(it.y1);
                break;
            case juce::Path::Iterator::quadraticTo:
                d << "Q" << n(it.x1) << " " << n(it.y1) << " " << n(it.x2) << " " << n(it.y2);
                break;
            case juce::Path::Iterator::cubicTo:
                d << "C" << n(it.x1) << " " << n(it.y1) << " " << n(it.x2) << " " << n(it.y2) << " " << n(it.x3) << " "
                  << n(it.y3);
                break;
            case juce::Path::Iterator::closePath:
                d << "Z";
                break;
        }
    }
    return d;
}
} // namespace artwork
