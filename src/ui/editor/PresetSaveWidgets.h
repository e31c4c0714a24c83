#pragma once

#include "ui/editor/FieldFocus.h"
#include "ui/editor/PresetSaveForm.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RackLookAndFeel;

namespace qn01
{
// The SAVE PRESET page's widgets around its PresetSaveForm, kept in step the same way by both
// editors: the folder choice's text, the new-folder field's visibility and focus, and the SAVE
// button. The editor holds one as a member declared after the widgets it names, and keeps its
// own messages and pages.
struct PresetSaveWidgets
{
    PresetSaveForm& form;
    screen::ScreenTextField& nameField;
    screen::ScreenTextField& newFolderField;
    screen::ScreenChoice& folderChoice;
    screen::TextAction& saveAction;
    juce::Component& editor; // repainted where the page's hint follows the target
    FieldFocus fieldFocus {};

    // The file SAVE would write for the fields' texts.
    juce::File target() const;

    // An existing folder (empty for the top level): the new-folder field hides.
    void chooseFolder(const juce::String& folder);

    // A choice from the folder menu. A new folder shows its field, focused, only while the
    // save page is the one showing.
    void apply(const FolderMenuChoice& choice, bool onSavePage);

    // The name field takes the keyboard focus with its text selected, ready to be typed over
    // (also when a menu's reply opened the page).
    void focusName();

    // SAVE or REPLACE, enabled only for a usable target.
    void updateSaveButton();

    // SAVE pressed: the form's two-press confirmation and write for the fields' texts.
    PresetSaveForm::Attempt confirm(const PresetSaveForm::WritePreset& write);
};

// The SAVE PRESET page's hint at the left of CANCEL and SAVE: where a new preset goes
// (savedTo, dim), or, in full ink, that the name is taken in the folder. The longer sentence
// takes two lines, the second where the short one stands, the first in the free row above.
void drawSavePageHint(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, bool nameTaken,
                      const juce::String& savedTo);

// The area the hint may cover (its clip test: the hint asks the disk whether the name is taken).
juce::Rectangle<int> savePageHintArea(const RackLookAndFeel& lookAndFeel);
} // namespace qn01
