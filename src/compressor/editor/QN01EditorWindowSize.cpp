// Window size and VU reference of the QN-01 editor.
#include "compressor/editor/QN01Editor.h"

#include "ui/editor/WindowSizeMenu.h"

#include <cmath>

namespace
{
// The VU face with 3 px around it: repainted when the reference changes.
const juce::Rectangle<int> vuFaceRepaintArea { 433, 46, 287, 80 };
} // namespace

void QN01Editor::applyScale()
{
    // Passes the window-size choice, the user's scale and the host's scale to the shared helper;
    // call it whenever userScale changes.
    qn01::applyEditorScale(*this, windowSizeChoice, userScale, hostScale);
}

void QN01Editor::applyWindowSize(float scale)
{
    // userScale takes the helper's returned scale, which is then applied and announced.
    userScale = qn01::chooseWindowSize(scale, processor.editorScale, &QN01Processor::writeWindowSizeSetting);
    applyScale();
    showScreenMessage(qn01::windowSizeMessage(userScale));
}

void QN01Editor::showWindowSizeMenu()
{
    qn01::showWindowSizeMenu(*this, windowSizeChoice, userScale, lookAndFeel,
                             [this](int itemId) { applyWindowSize(qn01::windowScaleForItem(itemId)); });
}

void QN01Editor::showVuReferenceMenu()
{
}

float QN01Editor::setVuReference(float dBFS)
{
    const float reference = QN01Processor::snapVuReference(dBFS);
    processor.vuReference.exchange(reference);
    shownVuReference = reference;
    // The reference is rounded for the label, so -18.4 shows "0 VU = -18 dBFS".
    vuReferenceChoice.choiceText = "0 VU = " + juce::String(juce::roundToInt(reference)) + " dBFS";
    vuReferenceChoice.repaint();
    // Only the meter page shows the VU face, so the face area is repainted only there.
    if (page == meterPage)
        repaint(vuFaceRepaintArea);
    // Storing the angle makes the next needle check start from the new reference's position.
    lastNeedleAngle = getVuNeedleAngle();
    return lastNeedleAngle;
}
