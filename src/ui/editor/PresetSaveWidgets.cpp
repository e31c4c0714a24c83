#include "ui/editor/PresetSaveWidgets.h"

#include "ui/screen/ScreenLayout.h"

namespace qn01
{
juce::File PresetSaveWidgets::target() const
{
    return form.target(nameField.getText(), newFolderField.getText());
}

void PresetSaveWidgets::chooseFolder(const juce::String& folder)
{
    form.chooseFolder(folder);
    newFolderField.setVisible(false);
    folderChoice.choiceText = form.folderChoiceText();
    folderChoice.repaint();
    updateSaveButton();
}

void PresetSaveWidgets::apply(const FolderMenuChoice& choice, bool onSavePage)
{
    if (choice.kind != FolderMenuChoice::Kind::newFolder)
    {
        chooseFolder(choice.kind == FolderMenuChoice::Kind::folder ? choice.folder : juce::String());
        return;
    }
    form.apply(choice);
    folderChoice.choiceText = form.folderChoiceText();
    folderChoice.repaint();
    newFolderField.setVisible(onSavePage);
    if (newFolderField.isShowing())
        newFolderField.grabKeyboardFocus();
    updateSaveButton();
}

void PresetSaveWidgets::updateSaveButton()
{
    const auto button = form.update(nameField.getText(), newFolderField.getText());
    saveAction.setEnabled(button.enabled);
    saveAction.setButtonText(button.text);
    editor.repaint(ScreenLayout::bezel);
}

PresetSaveForm::Attempt PresetSaveWidgets::confirm(const PresetSaveForm::WritePreset& write)
{
    return form.confirm(nameField.getText(), newFolderField.getText(), write);
}
} // namespace qn01
