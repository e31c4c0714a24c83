// The QN-01 editor's save flow: the Save icon, the SAVE PRESET page with its folder menu and
// two-press replace, and the file dialog.
#include "compressor/editor/QN01Editor.h"

#include "ui/editor/PresetFileDialogs.h"
#include "ui/editor/PresetMenus.h"

namespace
{
// These three spaces separate the parts of each readout message written in this file.
const juce::String messageGap = "   ";
const juce::String cannotCreateFolderMessage = "Cannot create preset folder";
// The name, extension and replace-question suffix are handed to the file chooser and its result
// handler.
const qn01::PresetFileKind presetFileKind { "QN-01", ".qn01preset", " already exists. Replace it?" };
} // namespace

void QN01Editor::onSaveClicked()
{
    // The action depends on whether the SAVE PRESET page is showing, whether the preset is a
    // factory one, and which file the current preset has.
    switch (qn01::saveIconAction(page == savePage, processor.isFactoryPreset(), processor.getPresetFile()))
    {
        case qn01::SaveIconAction::leaveSavePage:
            setPage(lastMainPage);
            break;
        case qn01::SaveIconAction::openSavePage:
            openSavePage();
            break;
        case qn01::SaveIconAction::offerSaveOver:
            // The menu's save-over item writes straight to the current preset file. Its save-as
            // item opens the SAVE PRESET page instead.
            qn01::showSaveOverMenu(*this, saveButton, processor.getPresetName(), lookAndFeel, [this](int item) {
                if (item == qn01::saveOverItem)
                    savePresetOrLoadFile(processor.getPresetFile(), true);
                else if (item == qn01::saveAsItem)
                    openSavePage();
            });
            break;
    }
}

void QN01Editor::openSavePage()
{
    const qn01::CurrentPreset current { processor.getPresetName(), processor.getPresetCategory(),
                                        processor.isFactoryPreset(), processor.getPresetFile() };
    // The form is opened from the current preset, and the text it returns fills the name field
    // without a change notification. The new-folder field is cleared. The stored folder is applied
    // again. The page is shown before the name field takes focus.
    nameField.setText(saveForm.open(current), juce::dontSendNotification);
    newFolderField.clear();
    setSaveFolder(saveFolder);
    setPage(savePage);
    saveWidgets.focusName();
}

void QN01Editor::setSaveFolder(const juce::String& folder)
{
    saveWidgets.chooseFolder(folder);
}

void QN01Editor::showFolderMenu()
{
    const auto names =
        qn01::presetFolderNames(QN01Processor::getPresetCategories(), QN01Processor::getUserPresetFolder());
    qn01::showPresetFolderMenu(
        *this, folderChoice, names, saveForm, lookAndFeel,
        [this](const qn01::FolderMenuChoice& choice) { saveWidgets.apply(choice, page == savePage); });
}

juce::File QN01Editor::getSaveTargetFile() const
{
    return saveWidgets.target();
}

void QN01Editor::updateSaveButton()
{
    saveWidgets.updateSaveButton();
}

bool QN01Editor::confirmSave()
{
    // The form's confirm step is given processor.savePreset as its writer. Each outcome is turned
    // into a readout message, and only a successful save returns true.
    const auto attempt = saveWidgets.confirm(
        [this](const juce::File& file, juce::String& error) { return processor.savePreset(file, error); });
    using Outcome = qn01::PresetSaveForm::Outcome;
    switch (attempt.outcome)
    {
        case Outcome::needsName:
            showScreenMessage("ENTER A NAME");
            break;
        case Outcome::confirmReplace:
            showScreenMessage("REPLACE " + attempt.target.getFileNameWithoutExtension().toUpperCase() + "?" + messageGap
                              + "SAVE AGAIN TO CONFIRM");
            break;
        case Outcome::cannotCreateFolder:
            showScreenMessage(cannotCreateFolderMessage);
            break;
        case Outcome::saveFailed:
            showScreenMessage(attempt.error);
            break;
        case Outcome::saved:
            // After a save, the PRESETS page is shown and the list refreshed, and the SAVED
            // message is written last so that it stays on the readout.
            setPage(presetsPage);
            refreshPresetList();
            showScreenMessage("SAVED" + messageGap + processor.getPresetName());
            return true;
    }
    return false;
}

void QN01Editor::launchPresetFileChooser(bool save)
{
    const auto launch = qn01::launchPresetFileChooser(
        *this, activeChooser, save, QN01Processor::getUserPresetFolder(), presetFileKind,
        [this](const juce::File& file, bool saving) { onFileChooserResult(file, saving); });
    // Only a failure to create the folder is reported here. Files that are actually chosen come
    // back through onFileChooserResult.
    if (launch == qn01::ChooserLaunch::cannotCreateFolder)
        showScreenMessage(cannotCreateFolderMessage);
}

void QN01Editor::onFileChooserResult(const juce::File& file, bool save)
{
    qn01::PresetFileHandlers handlers;
    handlers.load = [this](const juce::File& chosen) { loadPresetFromFile(chosen); };
    // A chosen save target is written with save set to true, whichever chooser produced it.
    handlers.write = [this](const juce::File& target) { savePresetOrLoadFile(target, true); };
    qn01::handlePresetFileResult(*this, file, save, presetFileKind, handlers);
}

void QN01Editor::savePresetOrLoadFile(const juce::File& file, bool save)
{
    if (! save)
    {
        loadPresetFromFile(file);
        return;
    }
    juce::String error;
    // A failed save shows the processor's error text and skips the list refresh.
    if (! processor.savePreset(file, error))
    {
        showScreenMessage(error);
        return;
    }
    refreshPresetList();
    showScreenMessage("SAVED" + messageGap + processor.getPresetName());
}
