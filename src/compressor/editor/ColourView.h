#pragma once

#include "compressor/AnalysisRecord.h"
#include "compressor/CompressorEngine.h"
#include "compressor/editor/CharacterMeasure.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

class QN01Processor;

// The CHARACTER page: a short waveform before (clean) and after (coloured) the character
// stage with their difference shaded, the static drive curve with the stretch the waveform
// uses highlighted, and the AMOUNT of colour the stage adds. The engine produces the level
// history and the captures only while a view exists: the constructor switches them on after
// emptying what an earlier view left, the destructor switches them off.
class ColourView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit ColourView(QN01Processor& processor);
    ~ColourView() override;

    void setFont(const juce::Font& newFont);
    // Called by the editor's timer with the elapsed seconds, whatever page is shown. It does
    // not repaint: the editor compares drawnState between ticks and repaints the screen (glass
    // included) only when the picture would change.
    void tick(float dt);
    // Appends every value paint() depends on besides the parameters and the size: equal
    // values draw an equal picture.
    void appendDrawnState(std::vector<float>& state) const;
    // Restarts the AMOUNT measurement.
    void resetHistory();
    juce::String getTooltip() override;
    // The help text for a pointer at height y: the AMOUNT row has its own.
    static juce::String tooltipAt(float y);
    void paint(juce::Graphics& g) override;
    void drawWaveform(juce::Graphics& g, juce::Rectangle<float> box) const;
    void drawTransferCurve(juce::Graphics& g, juce::Rectangle<float> box) const;
    // The drive law's static curve at the current drive and warmth.
    double shape(double x) const;

    const CharacterMeasure& getMeasure() const { return measure; }
    // The AMOUNT value text: "BYPASSED", "NO SIGNAL", "CLEAN" or a percentage.
    juce::String amountText() const;

private:
    float rawParameter(const char* id) const;

    QN01Processor& processor;
    juce::Font font { 12.5f };
    CharacterMeasure measure;
    std::array<AnalysisRecord, CompressorEngine::historySize> pendingRecords {};
    std::uint32_t capturesTaken = 0; // tells one capture's picture from the next

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColourView)
};
