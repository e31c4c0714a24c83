/*
 * Builds and shows the save page's folder menu and the Save icon's save-over menu, and turns their
 * replies back into choices. presetFolderNames gathers the names that makePresetFolderMenu numbers
 * from firstFolderItem upward, and folderMenuChoiceForItem reverses that numbering with the same
 * name list. Each show function opens its menu asynchronously and drops the reply when the editor
 * is gone or no callback was given. saveIconAction decides whether the Save icon leaves the save
 * page, opens it, or offers the save-over menu.
 */
#include "ui/editor/PresetMenus.h"

#include "shared/PresetPaths.h"

#include <algorithm>

namespace qn01
{
namespace
{
// Watching the editor closes the menu with it; a reply after that changes nothing.
juce::PopupMenu::Options menuOptions(juce::Component& editor, juce::Component& target)
{
    auto options = juce::PopupMenu::Options().withDeletionCheck(editor);
    // With no target component set, the menu opens at the mouse instead of relative to a component
    // that is not on screen.
    return target.isShowing() ? options.withTargetComponent(&target) : options;
}
} // namespace

juce::StringArray presetFolderNames(const juce::StringArray& factoryCategories, const juce::File& userPresetFolder)
{
    // Factory categories come first, in their given order; a user folder named like one of them is
    // not added again and keeps the category's place.
    juce::StringArray names;
    for (const auto& category : factoryCategories)
        if (korvale::isSafePresetFolder(category))
            names.addIfNotAlreadyThere(category);

    // Only the direct children of the user preset folder are searched, not deeper levels.
    auto folders =
        userPresetFolder.findChildFiles(juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::yes);
    // Natural comparison ignoring case puts "pad 2" before "Pad 10", where a plain text comparison
    // would put "Pad 10" first.
    std::sort(folders.begin(), folders.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural(b.getFileName(), false) < 0;
    });

    for (const auto& folder : folders)
        if (const auto name = folder.getFileName(); korvale::isSafePresetFolder(name))
            names.addIfNotAlreadyThere(name);
    return names;
}

juce::PopupMenu makePresetFolderMenu(const juce::StringArray& folderNames, const PresetSaveForm& form,
                                     juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    // While a new folder is being typed, neither the top level nor any listed folder is ticked;
    // only "New folder..." is.
    const bool typingNewFolder = form.newFolderMode;
    menu.addItem(topLevelFolderItem, "User (top level)", true, form.saveFolder.isEmpty() && ! typingNewFolder);
    menu.addSeparator();
    // Each folder's id encodes its index: with firstFolderItem 10, the third name gets id 12.
    // Starting at 10 keeps these ids clear of the fixed ids 1 and 2.
    for (int i = 0; i < folderNames.size(); ++i)
        menu.addItem(firstFolderItem + i, folderNames[i], true, folderNames[i] == form.saveFolder && ! typingNewFolder);
    menu.addSeparator();
    menu.addItem(newFolderItem, "New folder...", true, typingNewFolder);
    return menu;
}

std::optional<FolderMenuChoice> folderMenuChoiceForItem(int itemId, const juce::StringArray& folderNames)
{
    if (itemId == topLevelFolderItem)
        return FolderMenuChoice { FolderMenuChoice::Kind::topLevel, {} };
    if (itemId == newFolderItem)
        return FolderMenuChoice { FolderMenuChoice::Kind::newFolder, {} };
    // For id 12 the index is 2, accepted only while it lies inside folderNames; a dismissed menu's
    // 0 gives index -10 and returns nothing.
    if (const int index = itemId - firstFolderItem; index >= 0 && index < folderNames.size())
        return FolderMenuChoice { FolderMenuChoice::Kind::folder, folderNames[index] };
    return std::nullopt;
}

void showPresetFolderMenu(juce::Component& editor, juce::Component& folderChoice, const juce::StringArray& folderNames,
                          const PresetSaveForm& form, juce::LookAndFeel& lookAndFeel,
                          std::function<void(const FolderMenuChoice&)> onChosen)
{
    makePresetFolderMenu(folderNames, form, lookAndFeel)
        .showMenuAsync(menuOptions(editor, folderChoice),
                       [alive = juce::Component::SafePointer<juce::Component>(&editor), folderNames,
                        chosen = std::move(onChosen)](int itemId) {
                           // The SafePointer turns null once the editor is deleted, so a reply
                           // arriving after that does nothing.
                           if (alive == nullptr || ! chosen)
                               return;
                           if (const auto choice = folderMenuChoiceForItem(itemId, folderNames))
                               chosen(*choice);
                       });
}

SaveIconAction saveIconAction(bool onSavePage, bool isFactoryPreset, const juce::File& presetFile)
{
    if (onSavePage)
        return SaveIconAction::leaveSavePage;
    // A factory preset is never saved over, and a missing file leaves nothing to replace, so both
    // go to the save page.
    if (isFactoryPreset || ! presetFile.existsAsFile())
        return SaveIconAction::openSavePage;
    return SaveIconAction::offerSaveOver;
}

juce::PopupMenu makeSaveOverMenu(const juce::String& presetName, juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    menu.addItem(saveOverItem, "Save over \"" + presetName + "\"");
    menu.addItem(saveAsItem, "Save As...");
    return menu;
}

void showSaveOverMenu(juce::Component& editor, juce::Component& saveButton, const juce::String& presetName,
                      juce::LookAndFeel& lookAndFeel, std::function<void(int itemId)> onChosen)
{
    makeSaveOverMenu(presetName, lookAndFeel)
        .showMenuAsync(menuOptions(editor, saveButton), [alive = juce::Component::SafePointer<juce::Component>(&editor),
                                                         chosen = std::move(onChosen)](int itemId) {
            // Ids other than the two items, including 0 for a dismissed menu, are dropped here.
            if (alive != nullptr && chosen && (itemId == saveOverItem || itemId == saveAsItem))
                chosen(itemId);
        });
}
} // namespace qn01
