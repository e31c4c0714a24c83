#pragma once

// The readout line both editors show their values and messages on: a label that keeps clear
// of the A/B button beside it and tells the screen's text observer what it lays out, and the
// one way a message naming a preset or a file is fitted into it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01
{
class ReadoutLabel : public juce::Label
{
public:
    // The text stops this far short of the label's right edge, where the A/B button begins.
    static constexpr int gapBeforeNeighbour = 6;

    explicit ReadoutLabel(const juce::String& name);

    // The width a text has, and the narrowest a too-wide text is squeezed to before JUCE cuts
    // it with an ellipsis (the label's own setting, or JUCE's default for none).
    float freeWidth() const;
    float minimumTextScale() const;

    void paint(juce::Graphics& g) override;
};

// before + name + after, the name shortened in its middle ("FIRST...LAST") as far as needed for
// the whole to fit width in font, squeezed no narrower than minimumHorizontalScale: the words
// around the name are never cut. A name too long even for "..." leaves only the dots.
juce::String fitNameIntoMessage(const juce::String& before, const juce::String& name, const juce::String& after,
                                const juce::Font& font, float width, float minimumHorizontalScale);

// The same for the readout line.
juce::String readoutMessageWithName(const ReadoutLabel& readout, const juce::String& before, const juce::String& name,
                                    const juce::String& after);
} // namespace qn01
