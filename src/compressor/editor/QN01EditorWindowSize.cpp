// Window size and VU reference of the QN-01 editor.
#include "compressor/editor/QN01Editor.h"

#include "shared/SettingsFile.h"

#include <cmath>

namespace
{
// The VU face with 3 px around it: repainted when the reference changes.
const juce::Rectangle<int> vuFaceRepaintArea { 433, 46, 287, 80 };

juce::String percentText(float scale)
{
    return juce::String(juce::roundToInt(scale * 100.0f)) + " %";
}
} // namespace

void QN01Editor::applyScale()
{
    windowSizeChoice.choiceText = percentText(userScale);
    windowSizeChoice.repaint();
    juce::AudioProcessorEditor::setScaleFactor(userScale * hostScale);
}

void QN01Editor::applyWindowSize(float scale)
{
    userScale = korvale::snapWindowScale(scale);
    processor.editorScale.exchange(korvale::snapWindowScale(userScale));
    QN01Processor::writeWindowSizeSetting(userScale);
    applyScale();
    showScreenMessage("WINDOW SIZE   " + percentText(userScale));
}

void QN01Editor::showWindowSizeMenu()
{
}

void QN01Editor::showVuReferenceMenu()
{
}

float QN01Editor::setVuReference(float dBFS)
{
    const float reference = QN01Processor::snapVuReference(dBFS);
    processor.vuReference.exchange(reference);
    shownVuReference = reference;
    vuReferenceChoice.choiceText = "0 VU = " + juce::String(juce::roundToInt(reference)) + " dBFS";
    vuReferenceChoice.repaint();
    if (page == meterPage)
        repaint(vuFaceRepaintArea);
    lastNeedleAngle = getVuNeedleAngle();
    return lastNeedleAngle;
}
