// The 60 Hz tick: keeps the readout, the undo and redo icons, the page, the screen lock,
// the window scale and the A/B slot in step with the processor.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"

void QN02RackPanel::timerCallback()
{
    if (!valueEntry.isVisible())
        valueEntryControl = shownControl;

    // Values follow automation and undo, unless a message holds the line.
    if (!isMessagePending())
    {
        messageActive = false;
        readout.setText(juce::String(controlDisplayNames[static_cast<std::size_t>(shownControl)]) + "   "
                            + getControlValueText(shownControl),
                        juce::dontSendNotification);
    }

    undoButton.setEnabled(processor.undoManager.canUndo());
    redoButton.setEnabled(processor.undoManager.canRedo());

    // A restored state moves an open editor, but never away from the preset, about or save
    // pages the user opened.
    const int storedPage = processor.editorPage.load();
    if (currentPage < presetsPage && storedPage != currentPage)
        setPage(storedPage);

    const bool locked = processor.editorPageLocked.load();
    if (locked != lockButton.getToggleState())
        lockButton.setToggleState(locked, juce::dontSendNotification);

    if (pollEditorScale)
        pollEditorScale();

    const int slot = processor.getABSlot();
    if (slot != abButton.shownSlot)
    {
        abButton.shownSlot = slot;
        abButton.repaint();
    }
}

// Whether the whole screen must repaint; the screen pages that need it come with their
// drawing.
bool QN02RackPanel::screenNeedsRepaint()
{
    return false;
}
