#include "ui/editor/ReadoutLine.h"

#include "ui/screen/ClippedText.h"

namespace qn01
{
ReadoutLabel::ReadoutLabel(const juce::String& name) : juce::Label(name) {}

float ReadoutLabel::freeWidth() const
{
    return static_cast<float>(getBorderSize().subtractedFrom(getLocalBounds()).getWidth());
}

float ReadoutLabel::minimumTextScale() const
{
    const auto scale = getMinimumHorizontalScale();
    return scale > 0.0f ? scale : juce::Font::getDefaultMinimumHorizontalScaleFactor();
}

void ReadoutLabel::paint(juce::Graphics& g)
{
    // Laid out as juce::LookAndFeel_V2::drawLabel lays it out: one line per font height.
    if (hasLaidOutTextObserver() && ! isBeingEdited() && getText().isNotEmpty())
    {
        const auto font = getLookAndFeel().getLabelFont(*this);
        const auto area = getLookAndFeel().getLabelBorderSize(*this).subtractedFrom(getLocalBounds());
        reportLaidOutText({ getText(), area.toFloat(), font, minimumTextScale(),
                            std::max(1, static_cast<int>(static_cast<float>(area.getHeight()) / font.getHeight())) });
    }
    juce::Label::paint(g);
}

juce::String fitNameIntoMessage(const juce::String& before, const juce::String& name, const juce::String& after,
                                const juce::Font& font, float width, float minimumHorizontalScale)
{
    // JUCE squeezes a line down to minimumHorizontalScale of its width before it cuts it; a
    // pixel is kept spare for the rounding of its glyph boxes.
    const auto room = width / std::max(minimumHorizontalScale, 0.1f) - 1.0f;
    const auto fits = [&](const juce::String& shownName) {
        return font.getStringWidthFloat(before + shownName + after) <= room;
    };
    if (fits(name))
        return before + name + after;
    const juce::String dots { "..." };
    for (int kept = name.length() - 1; kept > 0; --kept)
    {
        const int head = (kept + 1) / 2;
        const auto shortened =
            name.substring(0, head).trimEnd() + dots + name.substring(name.length() - (kept - head)).trimStart();
        if (fits(shortened))
            return before + shortened + after;
    }
    return before + dots + after;
}

juce::String readoutMessageWithName(const ReadoutLabel& readout, const juce::String& before, const juce::String& name,
                                    const juce::String& after)
{
    return fitNameIntoMessage(before, name, after, readout.getFont(), readout.freeWidth(), readout.minimumTextScale());
}
} // namespace qn01
