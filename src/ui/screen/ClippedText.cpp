#include "ui/screen/ClippedText.h"

#include <map>
#include <tuple>

namespace qn01
{
namespace
{
struct LayoutKey
{
    const juce::Typeface* typeface; // held by the font stored beside the layout
    float height, horizontalScale, kerning;
    int style;
    juce::String text;
    float x, y, width, areaHeight;
    int justification;
    bool ellipses;

    auto tie() const
    {
        return std::tie(typeface, height, horizontalScale, kerning, style, text, x, y, width, areaHeight, justification,
                        ellipses);
    }
    bool operator<(const LayoutKey& other) const { return tie() < other.tie(); }
};

struct Layout
{
    juce::Font font; // keeps the key's typeface alive
    juce::GlyphArrangement glyphs;
};

// Screens show a few dozen texts at once; a full cache is emptied and refilled.
constexpr size_t keptLayouts = 256;

std::function<void(const LaidOutText&)>& laidOutTextObserver()
{
    static std::function<void(const LaidOutText&)> observer;
    return observer;
}

juce::GlyphArrangement& layoutFor(const juce::Font& font, const juce::String& text, juce::Rectangle<float> area,
                                  juce::Justification justification, bool ellipses)
{
    static std::map<LayoutKey, Layout> layouts;
    const LayoutKey key { font.getTypefacePtr().get(),
                          font.getHeight(),
                          font.getHorizontalScale(),
                          font.getExtraKerningFactor(),
                          font.getStyleFlags(),
                          text,
                          area.getX(),
                          area.getY(),
                          area.getWidth(),
                          area.getHeight(),
                          justification.getFlags(),
                          ellipses };
    if (const auto found = layouts.find(key); found != layouts.end())
        return found->second.glyphs;
    if (layouts.size() >= keptLayouts)
        layouts.clear();
    // As juce::Graphics::drawText lays a text out.
    Layout layout { font, {} };
    layout.glyphs.addCurtailedLineOfText(font, text, 0.0f, 0.0f, area.getWidth(), ellipses);
    layout.glyphs.justifyGlyphs(0, layout.glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(),
                                area.getHeight(), justification);
    return layouts.emplace(key, std::move(layout)).first->second.glyphs;
}
} // namespace

void setLaidOutTextObserver(std::function<void(const LaidOutText&)> observer)
{
    laidOutTextObserver() = std::move(observer);
}

bool hasLaidOutTextObserver()
{
    return static_cast<bool>(laidOutTextObserver());
}

void reportLaidOutText(const LaidOutText& laidOut)
{
    if (laidOutTextObserver())
        laidOutTextObserver()(laidOut);
}

void drawTextInClip(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (text.isEmpty())
        return;
    auto& context = g.getInternalContext();
    const auto font = context.getFont();
    if (hasLaidOutTextObserver()) // the record copies text and font: only built when asked for
        reportLaidOutText({ text, area, font });
    if (! g.clipRegionIntersects(area.getSmallestIntegerContainer()))
        return;
    if (font.isUnderlined()) // underlines join glyphs: left to JUCE whole
    {
        g.drawText(text, area, justification, useEllipsesIfTooBig);
        return;
    }
    auto& layout = layoutFor(font, text, area, justification, useEllipsesIfTooBig);

    // Each glyph as juce::GlyphArrangement::draw draws it, for the glyphs whose box (grown
    // well past any overhang and anti-aliasing) the clip meets. A glyph sets its own font,
    // so g's is put back afterwards.
    const auto pad = font.getHeight() * 0.5f + 2.0f;
    bool saved = false;
    for (int i = 0; i < layout.getNumGlyphs(); ++i)
    {
        const auto& glyph = layout.getGlyph(i);
        if (glyph.isWhitespace()
            || ! g.clipRegionIntersects(glyph.getBounds().expanded(pad).getSmallestIntegerContainer()))
            continue;
        if (! saved)
        {
            saved = true;
            context.saveState();
        }
        glyph.draw(g);
    }
    if (saved)
        context.restoreState();
}
} // namespace qn01
