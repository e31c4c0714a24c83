/*
 * Holds the SAVE PRESET page's decisions apart from its widgets: the starting name and folder, the
 * folder menu's effect, the target file, and the two-press replace. open seeds the folder and
 * clears any pending replace; update and confirm both resolve the file through target, which
 * defers to the processor's saveTarget. pendingReplaceFile links those two: confirm arms it on the
 * first press for an existing file, and update drops it as soon as the fields point at another
 * file.
 */
#include "ui/editor/PresetSaveForm.h"

#include "shared/PresetPaths.h"
#include "ui/screen/ScreenControls.h"

namespace qn01
{
namespace
{
using NameFilter = screen::ScreenTextField::FileNameFilter;

// Control characters the field's filter would turn into blanks, or which cannot be typed.
juce::String withoutControlCharacters(const juce::String& text)
{
    juce::String kept;
    // Tabs and line breaks are kept for the name filter to turn into blanks; other characters
    // below 0x20, and 0x7f, are dropped outright.
    for (auto c : text)
        if (c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c != 0x7f))
            kept << c;
    return kept;
}
} // namespace

juce::String cleanPresetName(const juce::String& storedName)
{
    // Trimmed before filtering so leading blanks do not use up maxLength, and again after, since
    // cutting to maxLength or dropping characters can leave a blank at an end.
    const auto name = NameFilter::filterText(withoutControlCharacters(storedName).trim(), NameFilter::maxLength).trim();
    return korvale::isSafePresetName(name) ? name : juce::String("New Preset");
}

juce::String presetSaveFolderFor(const CurrentPreset& current)
{
    const auto& category = current.category;
    // "User" falls back to the top level only for user presets; a factory category named "User"
    // stays a folder.
    if (category.isEmpty() || (category == "User" && ! current.isFactory) || ! korvale::isSafePresetFolder(category))
        return {};
    return category;
}

PresetSaveForm::PresetSaveForm(SaveTarget target) : saveTarget(std::move(target)) {}

juce::String PresetSaveForm::open(const CurrentPreset& current)
{
    chooseFolder(presetSaveFolderFor(current));
    pendingReplaceFile = juce::File();
    return cleanPresetName(current.name);
}

void PresetSaveForm::leave()
{
    pendingReplaceFile = juce::File();
    newFolderMode = false;
}

void PresetSaveForm::chooseFolder(const juce::String& folder)
{
    saveFolder = folder;
    newFolderMode = false;
}

void PresetSaveForm::startNewFolder()
{
    newFolderMode = true;
}

void PresetSaveForm::apply(const FolderMenuChoice& choice)
{
    switch (choice.kind)
    {
        case FolderMenuChoice::Kind::topLevel:
            chooseFolder({});
            break;
        case FolderMenuChoice::Kind::folder:
            chooseFolder(choice.folder);
            break;
        case FolderMenuChoice::Kind::newFolder:
            startNewFolder();
            break;
    }
}

juce::String PresetSaveForm::folderChoiceText() const
{
    if (newFolderMode)
        return "New folder";
    return saveFolder.isEmpty() ? juce::String("User (top level)") : saveFolder;
}

juce::File PresetSaveForm::target(const juce::String& nameText, const juce::String& newFolderText) const
{
    const auto name = nameText.trim();
    const auto folder = newFolderMode ? newFolderText.trim() : saveFolder;
    if (name.isEmpty() || (newFolderMode && folder.isEmpty()) || ! saveTarget)
        return {};
    return saveTarget(folder, name);
}

PresetSaveForm::SaveButton PresetSaveForm::update(const juce::String& nameText, const juce::String& newFolderText)
{
    const auto file = target(nameText, newFolderText);
    // Any change of target away from the armed file disarms the replace, so a confirmation given
    // for one name never carries over to another.
    if (file != pendingReplaceFile)
        pendingReplaceFile = juce::File();
    // Enabled exactly when target yields a file; the label checks the disk on every call.
    return { file != juce::File(), file.existsAsFile() ? "REPLACE" : "SAVE" };
}

PresetSaveForm::Attempt PresetSaveForm::confirm(const juce::String& nameText, const juce::String& newFolderText,
                                                const WritePreset& write)
{
    Attempt attempt;
    attempt.target = target(nameText, newFolderText);
    if (attempt.target == juce::File())
        return attempt;

    // The first press for an existing file only arms pendingReplaceFile; a second press with the
    // same target passes this check and writes.
    if (attempt.target.existsAsFile() && attempt.target != pendingReplaceFile)
    {
        pendingReplaceFile = attempt.target;
        attempt.outcome = Outcome::confirmReplace;
        return attempt;
    }

    // Cleared before writing, so after a failed write the next press for an existing file asks
    // again.
    pendingReplaceFile = juce::File();
    // createDirectory also succeeds when the folder already exists, so this branch is taken only
    // when the folder cannot be made.
    if (attempt.target.getParentDirectory().createDirectory().failed())
    {
        attempt.outcome = Outcome::cannotCreateFolder;
        return attempt;
    }

    // A missing write callback counts as a failed save, with error left empty.
    const bool written = write && write(attempt.target, attempt.error);
    attempt.outcome = written ? Outcome::saved : Outcome::saveFailed;
    return attempt;
}
} // namespace qn01
