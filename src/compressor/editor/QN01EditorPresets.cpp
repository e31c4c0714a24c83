// The preset browser and save flow of the QN-01 editor.
#include "compressor/editor/QN01Editor.h"

void QN01Editor::refreshPresetList()
{
}

juce::String QN01Editor::getPresetDisplayName() const
{
    return {};
}

void QN01Editor::showPresetLoadedMessage(int)
{
}

void QN01Editor::onPresetChosen(int, bool)
{
}

void QN01Editor::onPresetStep(int)
{
}

void QN01Editor::loadPresetFromFile(const juce::File&)
{
}

void QN01Editor::showDynamicsAfterLoad()
{
}

void QN01Editor::onSaveClicked()
{
}

void QN01Editor::openSavePage()
{
}

void QN01Editor::setSaveFolder(const juce::String&)
{
}

void QN01Editor::showFolderMenu()
{
}

juce::File QN01Editor::getSaveTargetFile() const
{
    return {};
}

void QN01Editor::updateSaveButton()
{
}

bool QN01Editor::confirmSave()
{
    return false;
}

void QN01Editor::launchPresetFileChooser(bool)
{
}

void QN01Editor::onFileChooserResult(const juce::FileChooser&, bool)
{
}

void QN01Editor::savePresetOrLoadFile(const juce::File&, bool)
{
}

void QN01Editor::showABCopyMenu()
{
}
