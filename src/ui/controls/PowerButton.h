#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellic::bar
{
// The power (bypass) button: a dark rounded body with a power symbol that lights green when
// the button is on. A click toggles it.
class PowerButton : public juce::Button
{
public:
    explicit PowerButton(const juce::String& name);
    ~PowerButton() override = default;

    // Whether the body's left corners are rounded too (the right ones always are).
    bool roundLeft = false;

    static void drawBody(juce::Graphics& g, juce::Rectangle<float> r, bool roundLeft);

protected:
    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerButton)
};
} // namespace pellic::bar
