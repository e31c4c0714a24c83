#pragma once

#include "ui/editor/FieldFocus.h"
#include "ui/editor/PresetActions.h"
#include "ui/editor/PresetSaveForm.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RackLookAndFeel;

namespace qn01
{
class PresetBrowserPage;
class ScreenChrome;
struct HelpTable;

// The SAVE PRESET page both editors have, with the Save icon that leads to it: the name field,
// the folder choice with its menu and the new-folder field, SAVE (REPLACE for an existing
// file, pressed twice) and CANCEL, the captions and the hint the page paints, and the
// outcome of a save. Built, placed and wired here; it asks the processor's answers the
// editor handed the browser (PresetActions); outcomes reach the editor's message through the
// browser's report; pages change through the chrome's showPage hook. The widgets are the
// editor's own children. Message thread only.
class PresetSavePage
{
public:
    // productName: "QN-01", as the hint says where a new preset goes.
    PresetSavePage(juce::Component& editor, ScreenChrome& chrome, PresetBrowserPage& browser,
                   RackLookAndFeel& lookAndFeel, const HelpTable& help, const juce::String& productName);

    screen::ScreenTextField nameField { "Preset name" };
    screen::ScreenTextField newFolderField { "New folder name" };
    screen::ScreenChoice folderChoice { "Preset folder", "FOLDER" };
    screen::TextAction saveAction { "SAVE" };
    screen::TextAction cancelAction { "CANCEL" };
    // The chosen folder, new-folder mode and the file one more SAVE replaces.
    PresetSaveForm saveForm;

    // The page's widgets show on the SAVE PRESET page only (the new-folder field only while a
    // new folder is typed); leaving the page disarms a replace the user was asked about.
    void showOnPage(bool onSavePage);

    // The Save icon: back from this page to the last main page; the page for a factory preset
    // or one without a file; else the menu "Save over" or "Save As...".
    void onSaveClicked();
    // That menu's answer. "Save over" asks the processor for the file again: when it went
    // while the menu was open, the page opens instead.
    void onSavePopupResult(int itemId);

    // The page for the current preset: its name (cleaned) in the name field, its folder, the
    // name focused and selected.
    void openSavePage();
    void setSaveFolder(const juce::String& folder);
    void showFolderMenu();
    void onFolderMenuResult(const FolderMenuChoice& choice);
    // The file SAVE writes for what the page shows; empty when there is none.
    juce::File getSaveTargetFile() const;
    // SAVE or REPLACE, enabled only for a usable target; the hint follows.
    void updateSaveButton();
    // SAVE or Return: the two-press replace, the folder, the write; true when a preset was
    // written (the PRESETS page then shows).
    bool confirmSave();

    // Title, captions and hint (the hint only where the clip reaches it: it asks the disk).
    void paint(juce::Graphics& g, const RackLookAndFeel& lookAndFeel) const;

private:
    void focusName();
    void showFolderChoice();

    juce::Component& editor;
    ScreenChrome& chrome;
    PresetBrowserPage& browser;
    RackLookAndFeel& lookAndFeel;
    const PresetActions& actions;
    juce::String savedToHint;
    FieldFocus fieldFocus;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE(PresetSavePage)
};

// The SAVE PRESET page's hint at the left of CANCEL and SAVE: where a new preset goes
// (savedTo, dim), or, in full ink, that the name is taken in the folder. The longer sentence
// takes two lines, the second where the short one stands, the first in the free row above.
void drawSavePageHint(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, bool nameTaken,
                      const juce::String& savedTo);

// The area the hint may cover (its clip test: the hint asks the disk whether the name is taken).
juce::Rectangle<int> savePageHintArea(const RackLookAndFeel& lookAndFeel);
} // namespace qn01
