// The preset browser and save flow of the screen: the PRESETS page's list and step buttons,
// the Save icon with its menu, the SAVE PRESET page and the preset file dialog. The kit's
// preset pieces decide what happens; the panel keeps its messages (upper-cased, each with
// its own deadline), its pages and its widgets.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"
#include "ui/editor/PresetBrowsing.h"

namespace
{
// How long each kind of message stays on the readout.
constexpr int shortMessageMs = 1500;
constexpr int doneMessageMs = 2500;
constexpr int errorMessageMs = 3000;
const char* const readoutGap = "   ";

const qn01::PresetFileKind& presetFileKind()
{
    static const qn01::PresetFileKind kind { "QN-02", ".qn02preset", " already exists." };
    return kind;
}

qn01::CurrentPreset currentPreset(const QN02Processor& processor)
{
    return { processor.getPresetName(), processor.getPresetCategory(), processor.isFactoryPreset(),
             processor.getPresetFile() };
}

void showError(QN02RackPanel& panel, const juce::String& error)
{
    if (error.isNotEmpty())
        panel.showMessage(error.toUpperCase(), errorMessageMs);
}
} // namespace

void QN02RackPanel::refreshPresetList()
{
    presets = processor.getPresetList();
    qn01::showPresetRows(presetList, presets, currentPreset(processor));
}

void QN02RackPanel::onPresetRowChosen(int presetIndex, bool activated)
{
    if (presetIndex < 0)
    {
        launchPresetFileChooser(false);
        return;
    }
    if (presetIndex >= presets.size())
        return;

    const auto entry = presets.getReference(presetIndex);
    if (activated && ! qn01::activationLoads(entry, currentPreset(processor), processor.isPresetModified()))
    {
        showDynamicsAfterLoad();
        return;
    }

    juce::String error;
    int limited = 0;
    if (! processor.loadPreset(entry, error, &limited))
    {
        showError(*this, error);
        return;
    }
    showPresetLoadedMessage(limited);
    if (activated)
        showDynamicsAfterLoad();
}

void QN02RackPanel::onPresetStep(qn01::screen::StepButton& button)
{
    juce::String error;
    if (processor.stepPreset(&button == &nextPresetButton ? 1 : -1, error) < 0)
    {
        showError(*this, error);
        return;
    }
    showPresetLoadedMessage(0);
}

void QN02RackPanel::showPresetLoadedMessage(int limitedCount)
{
    refreshPresetList();
    // The readout returns to STRIKE once the message has gone (no page change).
    focusControl(0, false);
    showMessage("PRESET" + juce::String(readoutGap) + processor.getPresetName().toUpperCase()
                    + (limitedCount > 0 ? juce::String(readoutGap) + "(LIMITED)" : juce::String()),
                doneMessageMs);
}

// The shield takes the rest of the double-click that loaded the preset, so it cannot land on
// the SHAPE page's controls.
void QN02RackPanel::showDynamicsAfterLoad()
{
    clickShield.setVisible(true);
    setPage(shapePage);
    clickShield.toFront(false);
    juce::Timer::callAfterDelay(juce::MouseEvent::getDoubleClickTimeout() + 100, clickShield.hideLater);
}

void QN02RackPanel::loadPresetFromFile(const juce::File& file)
{
    juce::String error;
    int limited = 0;
    if (! processor.loadPresetFile(file, error, &limited))
    {
        showError(*this, error);
        return;
    }
    showPresetLoadedMessage(limited);
    showDynamicsAfterLoad();
}

void QN02RackPanel::writePresetFile(const juce::File& file)
{
    juce::String error;
    if (! processor.savePreset(file, error))
    {
        showError(*this, error);
        return;
    }
    refreshPresetList();
    showMessage("SAVED" + juce::String(readoutGap) + file.getFileNameWithoutExtension().toUpperCase(), doneMessageMs);
}

void QN02RackPanel::onSaveClicked()
{
    switch (qn01::saveIconAction(currentPage == savePresetPage, processor.isFactoryPreset(), processor.getPresetFile()))
    {
        case qn01::SaveIconAction::leaveSavePage:
            setPage(lastMainPage);
            break;
        case qn01::SaveIconAction::openSavePage:
            openSavePage();
            break;
        case qn01::SaveIconAction::offerSaveOver:
            qn01::showSaveOverMenu(*this, saveButton, processor.getPresetName(), lookAndFeel,
                                   [this](int itemId) { onSavePopupResult(itemId); });
            break;
    }
}

void QN02RackPanel::onSavePopupResult(int itemId)
{
    if (itemId == qn01::saveAsItem)
        openSavePage();
    else if (itemId == qn01::saveOverItem)
    {
        // Asked again: the file may have gone, or the preset changed, while the menu was open.
        const auto file = processor.getPresetFile();
        if (file == juce::File())
            openSavePage();
        else
            writePresetFile(file);
    }
}

void QN02RackPanel::openSavePage()
{
    presetNameField.setText(saveForm.open(currentPreset(processor)), juce::dontSendNotification);
    newFolderField.clear();
    setSaveFolder(saveForm.saveFolder);
    setPage(savePresetPage);
    saveWidgets.focusName();
}

void QN02RackPanel::setSaveFolder(const juce::String& folder)
{
    saveWidgets.chooseFolder(folder);
}

void QN02RackPanel::showFolderMenu()
{
    qn01::showPresetFolderMenu(
        *this, folderChoice,
        qn01::presetFolderNames(QN02Processor::getPresetCategories(), QN02Processor::getUserPresetFolder()), saveForm,
        lookAndFeel, [this](const qn01::FolderMenuChoice& choice) { onFolderMenuResult(choice); });
}

void QN02RackPanel::onFolderMenuResult(const qn01::FolderMenuChoice& choice)
{
    saveWidgets.apply(choice, currentPage == savePresetPage);
}

juce::File QN02RackPanel::getSaveTargetFile() const
{
    return saveWidgets.target();
}

void QN02RackPanel::updateSaveButton()
{
    saveWidgets.updateSaveButton();
}

bool QN02RackPanel::confirmSave()
{
    const auto attempt = saveWidgets.confirm(
        [this](const juce::File& file, juce::String& error) { return processor.savePreset(file, error); });
    using Outcome = qn01::PresetSaveForm::Outcome;
    switch (attempt.outcome)
    {
        case Outcome::needsName:
            showMessage("ENTER A NAME", shortMessageMs);
            break;
        case Outcome::confirmReplace:
            showMessage("REPLACE " + attempt.target.getFileNameWithoutExtension().toUpperCase()
                            + "?   SAVE AGAIN TO CONFIRM",
                        errorMessageMs);
            break;
        case Outcome::cannotCreateFolder:
            showMessage("CANNOT CREATE PRESET FOLDER", errorMessageMs);
            break;
        case Outcome::saveFailed:
            showError(*this, attempt.error);
            break;
        case Outcome::saved:
            setPage(presetsPage);
            refreshPresetList();
            showMessage("SAVED" + juce::String(readoutGap) + processor.getPresetName().toUpperCase(), doneMessageMs);
            return true;
    }
    return false;
}

void QN02RackPanel::launchPresetFileChooser(bool save)
{
    const auto launch = qn01::launchPresetFileChooser(
        *this, activeChooser, save, QN02Processor::getUserPresetFolder(), presetFileKind(),
        [this](const juce::File& file, bool saving) { onFileChooserResult(file, saving); });
    if (launch == qn01::ChooserLaunch::cannotCreateFolder)
        showMessage("CANNOT CREATE PRESET FOLDER", errorMessageMs);
}

void QN02RackPanel::onFileChooserResult(const juce::File& file, bool save)
{
    qn01::PresetFileHandlers handlers;
    handlers.load = [this](const juce::File& f) { loadPresetFromFile(f); };
    handlers.write = [this](const juce::File& f) { writePresetFile(f); };
    qn01::handlePresetFileResult(*this, file, save, presetFileKind(), handlers);
}
