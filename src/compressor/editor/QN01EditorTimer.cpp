// The 60 Hz editor timer: follows the processor's editor settings and the parameters the
// screen shows. Every second call does the slower work.
#include "compressor/editor/QN01Editor.h"

void QN01Editor::timerCallback()
{
    tickParity = !tickParity;
    if (tickParity)
        return;

    // A page stored by the host (a restored state) moves the editor while it shows a main page.
    const int storedPage = processor.editorPage.load();
    if (page < mainPageCount && storedPage != page)
        setPage(storedPage);

    followStoredWindowSettings();

    const bool locked = processor.editorPageLocked.load();
    if (lockButton.getToggleState() != locked)
        lockButton.setToggleState(locked, juce::dontSendNotification);

    if (!valueEntry.isBeingEdited())
        valueEntry.setText(juce::String(valueEntryTarget().getValue(), 2), juce::dontSendNotification);

    auto& undoManager = processor.undoManager;
    undoButton.setEnabled(undoManager.canUndo());
    redoButton.setEnabled(undoManager.canRedo());

    const int slot = processor.getABSlot() ? 1 : 0;
    if (abButton.shownSlot != slot)
    {
        abButton.shownSlot = slot;
        abButton.repaint();
    }

    if (readoutSource < knobCount)
        showControlReadout(readoutSource);
    else if (readoutSource == sidechainSourceReadout)
        writeReadout(readoutSource, sidechainReadoutText());
    else if (readoutSource == adaptiveReadout)
        writeReadout(readoutSource, juce::String("ADAPTIVE RECOVERY   ") + (adaptiveSwitch.getToggleState() ? "ON" : "OFF"));
    else if (readoutSource == powerReadout)
        writeReadout(readoutSource, juce::String("PROCESSING   ") + (powerButton.getToggleState() ? "ON" : "BYPASSED"));
    else if (readoutSource == inputTrimReadout)
        showInputTrimReadout();
}
