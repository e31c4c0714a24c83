/*
 * Runs the SAVE PRESET page: it creates the name, new-folder, folder-choice and action widgets as
 * hidden children of the editor, feeds their texts to a PresetSaveForm, and turns the form's
 * outcomes into messages through the preset browser. The Save icon goes through onSaveClicked,
 * which leaves the page, opens it, or shows the save-over menu; opening seeds the fields from the
 * current preset before asking the chrome to show the page. showOnPage must run on every page
 * change, since it drives the widgets' visibility and disarms a pending replace when the page is
 * left.
 */
#include "ui/editor/PresetSavePage.h"

#include "ui/editor/HelpTable.h"
#include "ui/editor/PresetBrowserPage.h"
#include "ui/editor/PresetMenus.h"
#include "ui/editor/ScreenChrome.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

namespace qn01
{
namespace
{
constexpr float fieldFontHeight = 11.5f;
constexpr float actionFontHeight = 10.5f;
constexpr float fieldCaptionSize = 10.0f;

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
    // The box grows upward by one line height for each line past the first: with hintLines 2 its
    // top rises one line, so the two-line warning ends where the one-line hint sits.
    return line.withTop(line.getY() - static_cast<float>(hintLines - 1) * screenTextLineHeight(lookAndFeel, hintSize));
}

// A caption left of its field, on the field's line.
juce::Rectangle<float> captionBox(const juce::Rectangle<int>& field)
{
    // The caption takes the field's top plus 2 px and the content's left edge, whatever the
    // field's own x is.
    return { static_cast<float>(ScreenLayout::content.getX()), static_cast<float>(field.getY() + 2), 60.0f, 14.0f };
}
} // namespace

PresetSavePage::PresetSavePage(juce::Component& owner, ScreenChrome& screenChrome, PresetBrowserPage& presetBrowser,
                               RackLookAndFeel& rackLookAndFeel, const HelpTable& help, const juce::String& productName)
    : saveForm(presetBrowser.presetActions().saveTarget),
      editor(owner),
      chrome(screenChrome),
      browser(presetBrowser),
      lookAndFeel(rackLookAndFeel),
      actions(presetBrowser.presetActions()),
      savedToHint("Saved to your " + productName + " presets.")
{
    // Both fields share their handlers, so Return in either saves using both texts, and any edit
    // refreshes the SAVE button.
    for (auto* field : { &nameField, &newFolderField })
    {
        field->setFont(lookAndFeel.monoFont(fieldFontHeight));
        field->onTextChange = [this] { updateSaveButton(); };
        field->onReturnKey = [this] { confirmSave(); };
        field->onEscapeKey = [this] {
            if (chrome.hooks.showPage)
                chrome.hooks.showPage(ScreenChrome::presetsPage);
        };
        field->setTooltip(findHelpText(help, field->getName()));
        // addChildComponent leaves the field hidden until showOnPage makes it visible.
        editor.addChildComponent(*field);
    }
    nameField.setBounds(ScreenLayout::nameField);
    newFolderField.setBounds(ScreenLayout::newFolderField);

    folderChoice.font = lookAndFeel.monoFont(fieldFontHeight);
    folderChoice.dropDownStyle = true;
    folderChoice.onClick = [this] { showFolderMenu(); };
    folderChoice.setTooltip(findHelpText(help, folderChoice.getName()));
    folderChoice.setBounds(ScreenLayout::folderChoice);
    editor.addChildComponent(folderChoice);

    saveAction.setTooltip(findHelpText(help, "Save confirmation"));
    cancelAction.setTooltip(findHelpText(help, "Save cancellation"));
    for (auto* action : { &saveAction, &cancelAction })
    {
        action->font = lookAndFeel.monoFont(actionFontHeight);
        editor.addChildComponent(*action);
    }
    saveAction.onClick = [this] { confirmSave(); };
    cancelAction.onClick = [this] {
        if (chrome.hooks.showPage)
            chrome.hooks.showPage(ScreenChrome::presetsPage);
    };
    saveAction.setBounds(ScreenLayout::saveAction);
    cancelAction.setBounds(ScreenLayout::cancelAction);
}

void PresetSavePage::showOnPage(bool onSavePage)
{
    // A replace the user was asked about is no longer armed once the page is left.
    if (shown && ! onSavePage)
        saveForm.leave();
    shown = onSavePage;
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &nameField, &folderChoice, &saveAction, &cancelAction })
        child->setVisible(onSavePage);
    // On this page the new-folder field still stays hidden unless the form is in new-folder mode.
    newFolderField.setVisible(onSavePage && saveForm.newFolderMode);
}

void PresetSavePage::onSaveClicked()
{
    const auto current = actions.current();
    // For example, a user preset with an existing save-over file outside the save page gets the
    // menu; a factory preset goes straight to the save page.
    switch (saveIconAction(chrome.page == ScreenChrome::savePage, current.isFactory, current.file))
    {
        case SaveIconAction::leaveSavePage:
            if (chrome.hooks.showPage)
                chrome.hooks.showPage(chrome.lastMainPage);
            break;
        case SaveIconAction::openSavePage:
            openSavePage();
            break;
        case SaveIconAction::offerSaveOver:
            showSaveOverMenu(editor, chrome.saveButton, current.name, lookAndFeel,
                             [this](int itemId) { onSavePopupResult(itemId); });
            break;
    }
}

void PresetSavePage::onSavePopupResult(int itemId)
{
    if (itemId == saveAsItem)
        openSavePage();
    else if (itemId == saveOverItem)
    {
        // Asked again: the file may have gone, or the preset changed, while the menu was open.
        const auto file = actions.current().file;
        // An empty file means there is nothing left to save over, so the press falls back to Save
        // As.
        if (file == juce::File())
            openSavePage();
        else
            browser.writePresetFile(file);
    }
}

void PresetSavePage::openSavePage()
{
    // dontSendNotification keeps setText from running updateSaveButton before the folder is set;
    // setSaveFolder runs it once the folder is in place.
    nameField.setText(saveForm.open(actions.current()), juce::dontSendNotification);
    newFolderField.clear();
    setSaveFolder(saveForm.saveFolder);
    if (chrome.hooks.showPage)
        chrome.hooks.showPage(ScreenChrome::savePage);
    // Focus is given after showPage because focusName does nothing while the field is not showing.
    focusName();
}

void PresetSavePage::focusName()
{
    if (! nameField.isShowing())
        return;
    fieldFocus.give(nameField);
    // Selecting all lets typing replace the pre-filled name at once.
    nameField.selectAll();
}

void PresetSavePage::showFolderChoice()
{
    folderChoice.choiceText = saveForm.folderChoiceText();
    folderChoice.repaint();
}

void PresetSavePage::setSaveFolder(const juce::String& folder)
{
    // Choosing a folder ends new-folder mode, so its field is hidden before the choice label and
    // the SAVE button are refreshed for the new target.
    saveForm.chooseFolder(folder);
    newFolderField.setVisible(false);
    showFolderChoice();
    updateSaveButton();
}

void PresetSavePage::showFolderMenu()
{
    // Folder names are read afresh each time the menu opens, so folders created since the last
    // opening are listed.
    showPresetFolderMenu(editor, folderChoice, presetFolderNames(actions.categories(), actions.userFolder()), saveForm,
                         lookAndFeel, [this](const FolderMenuChoice& choice) { onFolderMenuResult(choice); });
}

void PresetSavePage::onFolderMenuResult(const FolderMenuChoice& choice)
{
    // The top level and existing folders go through setSaveFolder; only a new folder leaves
    // saveFolder as it is and switches mode.
    if (choice.kind != FolderMenuChoice::Kind::newFolder)
    {
        setSaveFolder(choice.kind == FolderMenuChoice::Kind::folder ? choice.folder : juce::String());
        return;
    }
    saveForm.apply(choice);
    showFolderChoice();
    // The new-folder field shows, focused, only while this page is the one showing.
    newFolderField.setVisible(chrome.page == ScreenChrome::savePage);
    // isShowing also checks the parents, so focus is given only when the field is actually on
    // screen.
    if (newFolderField.isShowing())
        fieldFocus.give(newFolderField);
    updateSaveButton();
}

juce::File PresetSavePage::getSaveTargetFile() const
{
    return saveForm.target(nameField.getText(), newFolderField.getText());
}

void PresetSavePage::updateSaveButton()
{
    // Runs after every text change, so the target and its check on disk are redone on each
    // keystroke.
    const auto button = saveForm.update(nameField.getText(), newFolderField.getText());
    saveAction.setEnabled(button.enabled);
    saveAction.setButtonText(button.text);
    // The bezel is repainted so the page is redrawn for the new target.
    editor.repaint(ScreenLayout::bezel);
}

bool PresetSavePage::confirmSave()
{
    const auto attempt = saveForm.confirm(nameField.getText(), newFolderField.getText(), actions.write);
    using Outcome = PresetSaveForm::Outcome;
    switch (attempt.outcome)
    {
        // Each form outcome maps onto one browser message; confirmReplace and saved also carry the
        // target file.
        case Outcome::needsName:
            browser.tell({ PresetOutcome::Kind::needsName, {}, 0, {}, {} });
            break;
        case Outcome::confirmReplace:
            browser.tell({ PresetOutcome::Kind::confirmReplace, {}, 0, {}, attempt.target });
            break;
        case Outcome::cannotCreateFolder:
            browser.tell({ PresetOutcome::Kind::cannotCreateFolder, {}, 0, {}, {} });
            break;
        case Outcome::saveFailed:
            browser.tell({ PresetOutcome::Kind::failed, {}, 0, attempt.error, {} });
            break;
        case Outcome::saved:
            // On success the page switches first, then the list is reloaded to include the new
            // file, and the message uses the name the processor now reports as current.
            if (chrome.hooks.showPage)
                chrome.hooks.showPage(ScreenChrome::presetsPage);
            browser.refreshPresetList();
            browser.tell({ PresetOutcome::Kind::saved, actions.current().name, 0, {}, attempt.target });
            return true;
    }
    // Every outcome except saved returns false and leaves the save page showing.
    return false;
}

void PresetSavePage::paint(juce::Graphics& g, const RackLookAndFeel& rackLookAndFeel) const
{
    const auto dim = RackPalette::screenInkDim;
    const auto left = juce::Justification::centredLeft;
    drawPageTitle(g, rackLookAndFeel, "SAVE PRESET");
    drawScreenText(g, rackLookAndFeel, "NAME", captionBox(ScreenLayout::nameField), fieldCaptionSize, dim, left);
    drawScreenText(g, rackLookAndFeel, "FOLDER", captionBox(ScreenLayout::folderChoice), fieldCaptionSize, dim, left);
    if (saveForm.newFolderMode)
        drawScreenText(g, rackLookAndFeel, "NEW", captionBox(ScreenLayout::newFolderField), fieldCaptionSize, dim,
                       left);

    // The target's check touches the disk: only when the hint is drawn.
    if (g.clipRegionIntersects(savePageHintArea(rackLookAndFeel)))
        drawSavePageHint(g, rackLookAndFeel, getSaveTargetFile().existsAsFile(), savedToHint);
}

void drawSavePageHint(juce::Graphics& g, const RackLookAndFeel& lookAndFeel, bool nameTaken,
                      const juce::String& savedTo)
{
    // A taken name shows the two-line warning in full ink; otherwise the one-line note on where
    // presets are saved shows in dim ink.
    if (nameTaken)
        drawWrappedScreenText(g, lookAndFeel, nameTakenHint, hintBox(lookAndFeel), hintSize, RackPalette::screenInk,
                              juce::Justification::centredLeft, hintLines);
    else
        drawScreenText(g, lookAndFeel, savedTo, hintLineBox(), hintSize, RackPalette::screenInkDim,
                       juce::Justification::centredLeft);
}

juce::Rectangle<int> savePageHintArea(const RackLookAndFeel& lookAndFeel)
{
    // The clip area covers the full two-line box, so paint redraws the hint whichever form it
    // takes.
    return screenTextClipArea(hintBox(lookAndFeel));
}
} // namespace qn01
