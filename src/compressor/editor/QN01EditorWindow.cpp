// Window size and VU reference of the QN-01 editor.
#include "compressor/editor/QN01Editor.h"

#include "ui/editor/WindowSizeMenu.h"

#include <cmath>
#include <iterator>

namespace
{
// The VU face with 3 px around it: repainted when the reference changes.
const juce::Rectangle<int> vuFaceRepaintArea { 433, 46, 287, 80 };

// "-14 dBFS"
juce::String vuLevelText(float dBFS)
{
    // Rounds to the nearest whole decibel, so a reference of -14.4 reads "-14 dBFS".
    return juce::String(juce::roundToInt(dBFS)) + " dBFS";
}
} // namespace

void QN01Editor::applyScale()
{
    qn01::applyEditorScale(*this, chrome.windowSizeChoice, userScale, hostScale);
}

void QN01Editor::applyWindowSize(float scale)
{
    // The helper gets the processor's stored scale and its writer and returns the scale to use.
    // The message then shows that returned scale, which is not necessarily the one asked for.
    userScale = qn01::chooseWindowSize(scale, processor.editorScale, &QN01Processor::writeWindowSizeSetting);
    applyScale();
    showScreenMessage(qn01::windowSizeMessage(userScale));
}

void QN01Editor::showWindowSizeMenu()
{
    // The menu reports an item id; windowScaleForItem turns it into a scale before the usual apply
    // path runs.
    qn01::showWindowSizeMenu(*this, chrome.windowSizeChoice, userScale, lookAndFeel,
                             [this](int itemId) { applyWindowSize(qn01::windowScaleForItem(itemId)); });
}

void QN01Editor::showVuReferenceMenu()
{
    const float current = processor.vuReference.load();
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    menu.addSectionHeader("VU reference (0 VU)");
    // Item ids start at 1, so id n is vuReferenceLevels[n - 1]. JUCE returns 0 when the menu is
    // dismissed, and the first level is the one labelled default.
    int itemId = 1;
    for (const float reference : QN01Processor::vuReferenceLevels)
    {
        const bool isDefault = itemId == 1;
        // The tick goes only on the level exactly equal to the stored reference.
        menu.addItem(itemId++, vuLevelText(reference) + (isDefault ? "  (default)" : ""), true, reference == current);
    }

    auto options = juce::PopupMenu::Options().withDeletionCheck(*this);
    // The menu anchors to the choice only while it is on screen; otherwise JUCE places it at the
    // mouse.
    if (vuReferenceChoice.isShowing())
        options = options.withTargetComponent(&vuReferenceChoice);
    // The callback runs later, so it holds a SafePointer and does nothing if the editor has gone.
    menu.showMenuAsync(options, [editor = juce::Component::SafePointer<QN01Editor>(this)](int result) {
        constexpr int levelCount = static_cast<int>(std::size(QN01Processor::vuReferenceLevels));
        // Rejects a dismissal (0) and any id outside the level table.
        if (editor == nullptr || result < 1 || result > levelCount)
            return;
        editor->setVuReference(QN01Processor::vuReferenceLevels[result - 1]);
        // The text reads the reference back after setVuReference has snapped it, so it shows the
        // stored level.
        editor->showScreenMessage("VU REFERENCE   0 VU = " + vuLevelText(editor->processor.vuReference.load()));
    });
}

void QN01Editor::followStoredWindowSettings()
{
    // Rescales only when the helper reports that the stored size differs from userScale.
    if (qn01::adoptStoredWindowSize(userScale, processor.getEditorScale()))
        applyScale();
    const float storedReference = processor.vuReference.load();
    // Comparing with the reference last shown means a reference restored by the host is picked up
    // here, while an unchanged one costs nothing per tick.
    if (storedReference != shownVuReference)
        setVuReference(storedReference);
}

float QN01Editor::setVuReference(float dBFS)
{
    const float reference = QN01Processor::snapVuReference(dBFS);
    processor.vuReference.exchange(reference);
    shownVuReference = reference;
    vuReferenceChoice.choiceText = "0 VU = " + vuLevelText(reference);
    vuReferenceChoice.repaint();
    if (getPage() == meterPage)
        repaint(vuFaceRepaintArea);
    // Recording the new angle makes the next repaintMovedNeedle measure from the needle's position
    // under the new reference.
    lastNeedleAngle = getVuNeedleAngle();
    return lastNeedleAngle;
}
