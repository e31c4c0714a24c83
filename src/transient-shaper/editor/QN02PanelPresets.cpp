// The QN-02 panel's words for the preset pages' outcomes: upper-cased, each for its own time.
// The PRESETS and SAVE PRESET pages themselves are the kit's (PresetBrowserPage,
// PresetSavePage).
#include "transient-shaper/editor/QN02RackPanel.h"

namespace
{
// How long the outcomes of loads and saves stay on the readout.
constexpr int doneMessageMs = 2500;
constexpr int errorMessageMs = 3000;
using qn01::readoutGap;
} // namespace

void QN02RackPanel::presetMessage(const qn01::PresetOutcome& outcome)
{
    using Kind = qn01::PresetOutcome::Kind;
    switch (outcome.kind)
    {
        case Kind::loaded:
            // The readout returns to STRIKE once the message has gone (no page change).
            focusControl(0, false);
            showMessage(qn01::readoutMessageWithName(chrome.readout, "PRESET" + readoutGap,
                                                     outcome.presetName.toUpperCase(),
                                                     outcome.limited > 0 ? readoutGap + "(LIMITED)" : juce::String()),
                        doneMessageMs);
            break;
        case Kind::saved:
            showMessage(qn01::readoutMessageWithName(chrome.readout, "SAVED" + readoutGap,
                                                     outcome.presetName.toUpperCase(), {}),
                        doneMessageMs);
            break;
        case Kind::failed:
            if (outcome.error.isNotEmpty())
                showMessage(outcome.error.toUpperCase(), errorMessageMs);
            break;
        case Kind::cannotCreateFolder:
            showMessage("CANNOT CREATE PRESET FOLDER", errorMessageMs);
            break;
        case Kind::needsName:
            showMessage("ENTER A NAME", shortMessageMs);
            break;
        case Kind::confirmReplace:
            // The instruction is what the user needs: the name gives way to it.
            showMessage(qn01::readoutMessageWithName(chrome.readout, "REPLACE ",
                                                     outcome.file.getFileNameWithoutExtension().toUpperCase(),
                                                     "?" + readoutGap + "SAVE AGAIN TO CONFIRM"),
                        errorMessageMs);
            break;
    }
}
