#pragma once

#include "ui/editor/PresetRows.h"

#include <functional>

namespace qn01
{
// The pre-filled name of the save page: the preset's name under the name field's own rules
// (path and reserved characters dropped, tabs and line breaks as blanks, at most as long as
// the field takes), trimmed; "New Preset" when that leaves no usable file name. The stored
// name comes from a project, not from typing, so it never went through the field's filter.
juce::String cleanPresetName(const juce::String& storedName);

// The folder the save page starts in: the preset's category, but the top level (empty) for
// no category, for a user preset directly in the preset folder ("User") and for any category
// that is no safe folder below the preset folder (a preset opened from elsewhere has one
// such as "../x").
juce::String presetSaveFolderFor(const CurrentPreset& current);

// A choice made in the save page's folder menu.
struct FolderMenuChoice
{
    enum class Kind
    {
        topLevel,
        folder,
        newFolder
    };

    Kind kind = Kind::topLevel;
    juce::String folder; // for Kind::folder
};

// The state of the SAVE PRESET page, apart from its widgets: the chosen folder, whether a new
// folder is being typed, and the existing file one more SAVE will replace. The editor keeps
// the text fields and passes their texts in; every target file comes from saveTarget, the
// processor's rule, so the form never builds a path itself.
class PresetSaveForm
{
public:
    // The file saving name into folder ("/"-separated, relative to the user preset folder)
    // writes, or an empty File when the processor refuses them.
    using SaveTarget = std::function<juce::File(const juce::String& folder, const juce::String& name)>;
    // Writes the current sound to file; false with a user-facing error when it fails.
    using WritePreset = std::function<bool(const juce::File& file, juce::String& error)>;

    explicit PresetSaveForm(SaveTarget saveTarget);

    juce::String saveFolder; // empty: the top level of the user preset folder
    bool newFolderMode = false;
    juce::File pendingReplaceFile; // empty while no confirmation is pending

    // The page opens for current: the folder rule above, no new folder, no pending
    // confirmation. Returns the name to put into the name field.
    juce::String open(const CurrentPreset& current);

    // The page is left (CANCEL, Escape, the Save icon, another page): a replace the user was
    // asked about is no longer armed, and new-folder mode ends.
    void leave();

    // An existing folder (empty for the top level); ends new-folder mode.
    void chooseFolder(const juce::String& folder);
    void startNewFolder();
    void apply(const FolderMenuChoice& choice);

    // "User (top level)", the folder, or "New folder" while one is being typed.
    juce::String folderChoiceText() const;

    // The file SAVE would write for these field texts (trimmed): empty for an empty name, for
    // new-folder mode without a folder name, and for anything the processor refuses.
    juce::File target(const juce::String& nameText, const juce::String& newFolderText) const;

    struct SaveButton
    {
        bool enabled = false;
        juce::String text; // "SAVE", or "REPLACE" when the target exists
    };

    // The fields changed: a pending confirmation for another file is dropped. Returns how the
    // SAVE button shows; the editor repaints what follows it.
    SaveButton update(const juce::String& nameText, const juce::String& newFolderText);

    enum class Outcome
    {
        needsName,          // no usable target: nothing written
        confirmReplace,     // the target exists: asked once, the next press for it saves
        cannotCreateFolder, // the target's folder could not be made: nothing written
        saveFailed,         // write failed: error holds its message
        saved
    };

    struct Attempt
    {
        Outcome outcome = Outcome::needsName;
        juce::File target;
        juce::String error;
    };

    // SAVE (or Return in a field): the two-press confirmation for an existing file, then the
    // target's folder and write. The editor turns the outcome into its message and page.
    Attempt confirm(const juce::String& nameText, const juce::String& newFolderText, const WritePreset& write);

private:
    SaveTarget saveTarget;
};
} // namespace qn01
