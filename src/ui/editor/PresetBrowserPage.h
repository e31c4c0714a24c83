#pragma once

#include "ui/editor/PresetActions.h"
#include "ui/editor/PresetFileDialogs.h"
#include "ui/editor/PresetRows.h"
#include "ui/screen/PresetList.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class RackLookAndFeel;

namespace qn01
{
class ScreenChrome;
struct HelpTable;

// The PRESETS page both editors have: the two-column list and the step buttons on the title
// line, loading from the list, a step or a file dialog, the click shield after a double-click
// load, writing a file the Save icon or the dialog names, and the page's title. Built, placed
// and wired here; the editor hands in its processor's answers (PresetActions) and turns each
// outcome into its own message through report. Pages change through the chrome's showPage
// hook. The widgets are the editor's own children. Message thread only.
class PresetBrowserPage
{
public:
    // pageAfterLoad: the page a double-click load or a file load opens (the second main page).
    PresetBrowserPage(juce::Component& editor, ScreenChrome& chrome, RackLookAndFeel& lookAndFeel,
                      const HelpTable& help, PresetActions actions, PresetFileKind kind, int pageAfterLoad);

    // The editor's message for what a preset action came to (also the save page's).
    std::function<void(const PresetOutcome&)> report;

    PresetArray presets; // the list's copy of the processor's presets; rows refer to it by index
    screen::PresetList presetList;
    screen::StepButton previousPresetButton { "Previous preset", false };
    screen::StepButton nextPresetButton { "Next preset", true };
    screen::ClickShield clickShield;
    std::unique_ptr<juce::FileChooser> activeChooser; // the open file dialog, at most one

    // The list and the step buttons show on the PRESETS page only.
    void showOnPage(bool onPresetsPage);

    // The list from the processor's presets, the current one marked.
    void refreshPresetList();
    // The preset's name, "Custom" without one, " *" while modified; the page's title draws
    // it after "PRESETS  /  ".
    juce::String getPresetDisplayName() const;
    void paintTitle(juce::Graphics& g, const RackLookAndFeel& lookAndFeel) const;
    // True when the title differs from the one the screen shows (a load, a step, a save, A/B,
    // undo or a moved control changed it): the timer then repaints qn01::pageTitleArea().
    bool titleChanged();

    // The list's choice: an entry (loaded; a double-click also opens pageAfterLoad, without
    // loading again what its first click loaded), or the "Open file..." row (index -1).
    void onPresetChosen(int index, bool activated);
    // The step buttons: the previous (-1) or next (+1) preset.
    void onPresetStep(int direction);
    void loadPresetFromFile(const juce::File& file);
    // After a load: the list follows and the editor says what was loaded.
    void showPresetLoadedMessage(int limitedCount);
    // pageAfterLoad behind the click shield, which takes the rest of the double-click that
    // loaded the preset for the double-click time and 100 ms.
    void showDynamicsAfterLoad();
    // Saves the current sound to file (the Save icon's "Save over", the file dialog).
    void writePresetFile(const juce::File& file);

    void launchPresetFileChooser(bool save);
    // The file dialog's answer: the chosen file (empty when cancelled) and its mode.
    void onFileChooserResult(const juce::File& file, bool save);

    // Hands an outcome to the editor's report, when it has one.
    void tell(const PresetOutcome& outcome) const;

    // The processor's answers the page was given (the save page asks the same ones).
    const PresetActions& presetActions() const noexcept { return actions; }

private:
    juce::Component& editor;
    ScreenChrome& chrome;
    PresetActions actions;
    PresetFileKind kind;
    int pageAfterLoad;
    PresetTitle presetTitle;

    JUCE_DECLARE_NON_COPYABLE(PresetBrowserPage)
};
} // namespace qn01
