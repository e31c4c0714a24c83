// The QN-01 editor's words for the preset pages' outcomes, and the A/B copy menu. The PRESETS
// and SAVE PRESET pages themselves are the kit's (PresetBrowserPage, PresetSavePage).
#include "compressor/editor/QN01Editor.h"

using qn01::readoutGap;

// QN-01 shows its messages as they are, until the readout shows something else.
void QN01Editor::presetMessage(const qn01::PresetOutcome& outcome)
{
    using Kind = qn01::PresetOutcome::Kind;
    switch (outcome.kind)
    {
        case Kind::loaded:
            showScreenMessage(
                qn01::readoutMessageWithName(chrome.readout, "PRESET" + readoutGap, outcome.presetName,
                                             outcome.limited > 0 ? readoutGap + "(LIMITED)" : juce::String()));
            break;
        case Kind::saved:
            showScreenMessage(
                qn01::readoutMessageWithName(chrome.readout, "SAVED" + readoutGap, outcome.presetName, {}));
            break;
        case Kind::failed:
            showScreenMessage(outcome.error);
            break;
        case Kind::cannotCreateFolder:
            showScreenMessage("Cannot create preset folder");
            break;
        case Kind::needsName:
            showScreenMessage("ENTER A NAME");
            break;
        case Kind::confirmReplace:
            // The instruction is what the user needs: the name gives way to it.
            showScreenMessage(qn01::readoutMessageWithName(chrome.readout, "REPLACE ",
                                                           outcome.file.getFileNameWithoutExtension().toUpperCase(),
                                                           "?" + readoutGap + "SAVE AGAIN TO CONFIRM"));
            break;
    }
}

void QN01Editor::showABCopyMenu()
{
    const bool bLive = processor.getABSlot();
    const juce::String from = bLive ? "B" : "A";
    const juce::String to = bLive ? "A" : "B";

    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    menu.addItem(1, "Copy " + from + " to " + to);
    menu.showMenuAsync(juce::PopupMenu::Options().withDeletionCheck(*this).withTargetComponent(&chrome.abButton),
                       [editor = juce::Component::SafePointer<QN01Editor>(this), from, to](int result) {
                           if (editor == nullptr || result != 1)
                               return;
                           editor->processor.copyAB();
                           editor->showScreenMessage("COPIED" + readoutGap + from + " > " + to);
                       });
}
