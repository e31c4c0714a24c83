#pragma once

#include "ui/editor/PresetSaveForm.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace qn01
{
// Item ids of the save page's folder menu: the top level, a new folder, and folder i of the
// listed names as firstFolderItem + i.
inline constexpr int topLevelFolderItem = 1;
inline constexpr int newFolderItem = 2;
inline constexpr int firstFolderItem = 10;

// The folders the menu offers: the factory categories in their order, then the direct
// sub-folders of the user preset folder (links followed) in natural order ignoring case,
// each name once (case-sensitive). Only names a preset can be saved into are listed.
juce::StringArray presetFolderNames(const juce::StringArray& factoryCategories, const juce::File& userPresetFolder);

// The menu: "User (top level)", a separator, the folders, a separator, "New folder...";
// the form's current choice ticked; drawn with lookAndFeel.
juce::PopupMenu makePresetFolderMenu(const juce::StringArray& folderNames, const PresetSaveForm& form,
                                     juce::LookAndFeel& lookAndFeel);

// The choice an item id stands for, or nothing for a dismissed menu or an unknown id.
std::optional<FolderMenuChoice> folderMenuChoiceForItem(int itemId, const juce::StringArray& folderNames);

// Shows the folder menu asynchronously under folderChoice (at the mouse when it is not
// showing). onChosen runs only for a real choice and only while editor still exists.
void showPresetFolderMenu(juce::Component& editor, juce::Component& folderChoice, const juce::StringArray& folderNames,
                          const PresetSaveForm& form, juce::LookAndFeel& lookAndFeel,
                          std::function<void(const FolderMenuChoice&)> onChosen);

// What the Save icon does.
enum class SaveIconAction
{
    leaveSavePage, // it was pressed on the SAVE PRESET page: back to the last main page
    openSavePage,  // a factory preset, or no preset file "save over" may replace
    offerSaveOver  // the menu below
};

// presetFile is the processor's "save over" file (empty when there is none).
SaveIconAction saveIconAction(bool onSavePage, bool isFactoryPreset, const juce::File& presetFile);

// Item ids of the Save icon's menu.
inline constexpr int saveOverItem = 1;
inline constexpr int saveAsItem = 2;

// "Save over "name"" and "Save As...", drawn with lookAndFeel.
juce::PopupMenu makeSaveOverMenu(const juce::String& presetName, juce::LookAndFeel& lookAndFeel);

// Shows that menu asynchronously at saveButton; onChosen gets saveOverItem or saveAsItem
// only while editor still exists.
void showSaveOverMenu(juce::Component& editor, juce::Component& saveButton, const juce::String& presetName,
                      juce::LookAndFeel& lookAndFeel, std::function<void(int itemId)> onChosen);
} // namespace qn01
