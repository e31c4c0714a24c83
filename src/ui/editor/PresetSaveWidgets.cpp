#include "ui/editor/PresetSaveWidgets.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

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
        fieldFocus.give(newFolderField);
    updateSaveButton();
}

void PresetSaveWidgets::focusName()
{
    if (! nameField.isShowing())
        return;
    fieldFocus.give(nameField);
    nameField.selectAll();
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

namespace
{
const juce::String nameTakenHint = "A preset with this name is already in this folder.";
constexpr float hintSize = 8.5f;
constexpr int hintLines = 2;

// One line's box: the content's bottom-left, as wide as the room left of CANCEL.
juce::Rectangle<float> hintLineBox()
{
    const auto c = ScreenLayout::content.toFloat();
    return { c.getX(), c.getBottom() - 22.0f, c.getWidth() - 160.0f, 16.0f };
}

juce::Rectangle<float> hintBox(const RackLookAndFeel& lookAndFeel)
{
    const auto line = hintLineBox();
    return line.withTop(line.getY() - static_cast<float>(hintLines - 1) * screenTextLineHeight(lookAndFeel, hintSize));
}
} // namespace

void drawSavePageHint(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, bool nameTaken,
                      const juce::String& savedTo)
{
    if (nameTaken)
        drawWrappedScreenText(g, lookAndFeel, nameTakenHint, hintBox(lookAndFeel), hintSize, RackPalette::screenInk,
                              juce::Justification::centredLeft, hintLines);
    else
        drawScreenText(g, lookAndFeel, savedTo, hintLineBox(), hintSize, RackPalette::screenInkDim,
                       juce::Justification::centredLeft);
}

juce::Rectangle<int> savePageHintArea(const RackLookAndFeel& lookAndFeel)
{
    return screenTextClipArea(hintBox(lookAndFeel));
}
} // namespace qn01
