#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01::screen
{
// Strength of screen ink for a button: faint when disabled, full when pressed or lit,
// a little stronger under the mouse than at rest.
float inkAlpha(bool enabled, bool lit, bool over, bool down);

// Screen ink at the given strength.
juce::Colour ink(float alpha);

// A dotted underline under a screen text: 1 x 0.8 dots every 2.5 pixels from x while below
// xEnd, along the bottom of bounds.
void fillDottedUnderline(juce::Graphics& g, juce::Rectangle<float> bounds, float x, float xEnd);

// Base of every button drawn on the screen: state is shown by the strength of one ink.
class InkButton : public juce::Button
{
public:
    explicit InkButton(const juce::String& name);
    ~InkButton() override = default;

    // Set by the editors to mark the current page or the active function.
    bool lit = false;

protected:
    // The ink strength of this button when drawn with these flags.
    float inkAlphaFor(bool over, bool down) const { return inkAlpha(isEnabled(), lit, over, down); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InkButton)
};
} // namespace qn01::screen
