#pragma once

#include "ui/controls/RightClickSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qn01
{
// The input trim fader: a vertical slider bound to its parameter, drawn as a dark slot with
// a ribbed cap whose white line marks the value, and a small "dB" caption above.
class InputTrimControl : public RightClickSlider
{
public:
    // Only lays the slider's drag range over the drawn slot; everything else is painted by
    // the control itself.
    struct Appearance : juce::LookAndFeel_V4
    {
        ~Appearance() override = default;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    };

    InputTrimControl(juce::AudioProcessorValueTreeState& state, juce::Font captionFont, const juce::String& parameterId,
                     const juce::String& tooltip);
    ~InputTrimControl() override;

    // Paint helpers, in the control's 1.2-scaled design space.
    void drawTrack(juce::Graphics& g, float centreX, float top, float bottom);
    void drawCap(juce::Graphics& g, float centreX, float centreY);

    // The value as read out (also by accessibility clients): the parameter's own text,
    // which already carries the unit, is not given the unit a second time.
    juce::String getTextFromValue(double value) override;

    void paint(juce::Graphics& g) override;

    // Design-space geometry of the slot: the value's travel runs from slotTop (maximum) to
    // slotBottom (minimum) on the centre line, drawn at designScale.
    static constexpr float designScale = 1.2f;
    static constexpr float slotCentreX = 11.5f;
    static constexpr float slotTop = 18.0f;
    static constexpr float slotBottom = 63.0f;

    // Design-space y of a value.
    float valueToDesignY(double value) const;

private:
    Appearance appearance;
    juce::Font captionFont;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputTrimControl)
};
} // namespace qn01
