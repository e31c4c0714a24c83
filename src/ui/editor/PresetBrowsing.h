#pragma once

// Preset browsing and saving as both editors run them. The kit knows no plug-in: each editor
// passes its processor's answers in as plain values and callbacks, and keeps its own message
// texts and how long they stay on the readout (QN-01 shows them as they are, QN-02
// upper-cases them and lets them expire). Every asynchronous reply (menus, dialog, alert)
// reaches the editor only while it still exists.
//
// The current preset, as the list and the save page need it:
//     qn01::CurrentPreset current { p.getPresetName(), p.getPresetCategory(),
//                                   p.isFactoryPreset(), p.getPresetFile() };
//
// PRESETS page (PresetRows.h)
//   refreshPresetList:  presets = p.getPresetList(); showPresetRows(presetList, presets, current);
//   title:              presetDisplayName(p.getPresetName(), p.isPresetModified()).
//
// Save icon (PresetMenus.h)
//   switch (saveIconAction(page == 6, p.isFactoryPreset(), p.getPresetFile()))
//     leaveSavePage: back to the last main page (which leaves the save page, below);
//     openSavePage:  openSavePage();
//     offerSaveOver: showSaveOverMenu(*this, saveButton, p.getPresetName(), lookAndFeel,
//                    onChosen): saveOverItem writes p.getPresetFile(), saveAsItem opens the page.
//
// SAVE PRESET page (PresetSaveForm.h): a PresetSaveForm member built with
//     [&p](const juce::String& folder, const juce::String& name) { return p.getSaveTargetFile(folder, name); }
//   and after it a PresetSaveWidgets member (PresetSaveWidgets.h) naming the form and the
//   page's widgets: saveWidgets { saveForm, nameField, newFolderField, folderChoice, saveAction, *this }.
//   openSavePage:      nameField.setText(saveForm.open(current), juce::dontSendNotification);
//                      newFolderField.clear(); then as setSaveFolder; page 6, then
//                      saveWidgets.focusName() (the focus survives a menu's reply).
//   setSaveFolder(f):  saveWidgets.chooseFolder(f) (folder text, new-folder field hidden, SAVE).
//   updateSaveButton:  saveWidgets.updateSaveButton() (SAVE or REPLACE, the page-6 hint).
//   getSaveTargetFile: saveWidgets.target() (SAVE, its label, the hint).
//   confirmSave:       const auto a = saveWidgets.confirm(
//                          [&p](const juce::File& f, juce::String& e) { return p.savePreset(f, e); });
//                      then the editor's message for a.outcome: needsName "ENTER A NAME";
//                      confirmReplace "REPLACE " + a.target's name without extension,
//                      upper-cased, + "?   SAVE AGAIN TO CONFIRM"; cannotCreateFolder;
//                      saveFailed with a.error; saved: page 4, refresh, "SAVED   " + name.
//   leaving page 6 (CANCEL, Escape, the Save icon, any other page): saveForm.leave().
//   showFolderMenu:    showPresetFolderMenu(*this, folderChoice,
//                          presetFolderNames(p.getPresetCategories(), p.getUserPresetFolder()),
//                          saveForm, lookAndFeel, onChosen); onChosen: saveWidgets.apply(choice,
//                          page == 6) (a new folder shows and focuses its field on page 6).
//
// File dialog and alert (PresetFileDialogs.h), with the editor's PresetFileKind:
//     QN-01 { "QN-01", ".qn01preset", " already exists. Replace it?" }
//     QN-02 { "QN-02", ".qn02preset", " already exists." }
//   launchPresetFileChooser(*this, activeChooser, save, p.getUserPresetFolder(), kind,
//       [this](const juce::File& f, bool save) { onFileChooserResult(f, save); });
//       cannotCreateFolder: the editor's "Cannot create preset folder" message.
//   onFileChooserResult(file, save): handlePresetFileResult(*this, file, save, kind, { load, write })
//       where load and write are the editor's own (with their messages); an existing file
//       reached by putting the extension right is written only after "Replace preset?".
#include "ui/editor/PresetFileDialogs.h"
#include "ui/editor/PresetMenus.h"
#include "ui/editor/PresetRows.h"
#include "ui/editor/PresetSaveForm.h"
#include "ui/editor/PresetSaveWidgets.h"
