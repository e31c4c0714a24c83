#pragma once

// Preset browsing and saving as both editors run it. The kit knows no plug-in: each editor
// passes its processor's answers in as plain values and callbacks, and keeps its own message
// texts and how long they stay on the readout.
//
// PRESETS page (PresetRows.h)
//   refreshPresetList:  presets = processor.getPresetList();
//                       showPresetRows(presetList, presets, current)
//                       where current = { getPresetName(), getPresetCategory(),
//                                         isFactoryPreset(), getPresetFile() }.
//   title:              presetDisplayName(getPresetName(), isPresetModified()).
//
// Save icon (PresetMenus.h)
//   switch (saveIconAction(page == 6, isFactoryPreset(), getPresetFile()))
//     leaveSavePage -> saveForm.leave(), last main page;  openSavePage -> openSavePage();
//     offerSaveOver -> showSaveOverMenu(editor, saveButton, name, lookAndFeel, onChosen):
//                      saveOverItem writes getPresetFile(), saveAsItem opens the save page.
//
// SAVE PRESET page (PresetSaveForm.h): one PresetSaveForm member, built with
//   [&p](folder, name) { return p.getSaveTargetFile(folder, name); }
//   openSavePage:     nameField.setText(saveForm.open(current), dontSendNotification);
//                     newFolderField.clear(); then as setSaveFolder below.
//   setSaveFolder(f): saveForm.chooseFolder(f); hide newFolderField;
//                     folderChoice.choiceText = saveForm.folderChoiceText(); updateSaveButton.
//   updateSaveButton: auto b = saveForm.update(name, newFolder); saveAction enabled/text.
//   getSaveTargetFile: saveForm.target(nameField text, newFolderField text).
//   confirmSave:      auto a = saveForm.confirm(name, newFolder, write) and a message per
//                     a.outcome: needsName "ENTER A NAME"; confirmReplace "REPLACE " +
//                     a.target name upper-cased + "?   SAVE AGAIN TO CONFIRM";
//                     cannotCreateFolder; saveFailed (a.error); saved (page 4, refresh).
//   leaving page 6 (CANCEL, Escape, Save icon, any page): saveForm.leave().
//   showFolderMenu:   showPresetFolderMenu(editor, folderChoice,
//                         presetFolderNames(getPresetCategories(), getUserPresetFolder()),
//                         saveForm, lookAndFeel, onChosen); onChosen: saveForm.apply(choice)
//                     and the widgets (newFolder shows and focuses newFolderField).
//
// File dialog and alert (PresetFileDialogs.h)
//   launchPresetFileChooser(editor, activeChooser, save, getUserPresetFolder(), kind,
//                           [this](file, save) { onFileChooserResult(file, save); });
//   onFileChooserResult(file, save): handlePresetFileResult(editor, file, save, kind,
//                           { load, write }) - load and write show the editor's messages;
//                           an existing file under a changed extension asks "Replace preset?".
#include "ui/editor/PresetFileDialogs.h"
#include "ui/editor/PresetMenus.h"
#include "ui/editor/PresetRows.h"
#include "ui/editor/PresetSaveForm.h"
