#pragma once

#include "compressor/CharacterSnapshot.h"
#include "compressor/QN01Processor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The CHARACTER page: clean and coloured waveforms of the character stage with their
// difference shaded, the drive curve and the AMOUNT readout. While it exists it switches the
// engine's waveform capture and level history on.
class ColourView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit ColourView(QN01Processor& owner);
    ~ColourView() override;

    void setFont(const juce::Font& newFont);
    // Advances the view by dt seconds: called by the editor's timer whatever page is shown.
    void tick(float dt);

private:
    QN01Processor& processor;
    juce::Font font { 12.5f };
    CharacterSnapshot snapshot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColourView)
};
