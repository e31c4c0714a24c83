#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qn01
{
// What the preset dialogs say and look for, per plug-in.
struct PresetFileKind
{
    juce::String productName;   // "QN-01": "Load QN-01 preset", "Save QN-01 preset"
    juce::String extension;     // ".qn01preset"
    juce::String alreadyExists; // follows the file name in the replace alert: " already exists."
};

enum class ChooserLaunch
{
    launched,
    alreadyOpen,       // one dialog at a time: nothing happened
    cannotCreateFolder // save mode could not make the user preset folder: no dialog
};

// Opens the load or save dialog asynchronously, starting at "Custom" + extension in the user
// preset folder (created first in save mode). activeChooser must be a member of owner: it
// holds the dialog until it answers, and closing owner closes the dialog. onResult gets the
// chosen file and the mode only while owner still exists; a cancelled dialog calls nothing.
ChooserLaunch launchPresetFileChooser(juce::Component& owner, std::unique_ptr<juce::FileChooser>& activeChooser,
                                      bool save, const juce::File& userPresetFolder, const PresetFileKind& kind,
                                      std::function<void(const juce::File& file, bool save)> onResult);

// What a file the dialog returned leads to.
struct PresetFileChoice
{
    enum class Action
    {
        load,      // load file
        write,     // write file (the dialog already asked about replacing it)
        askReplace // file exists and was not what the user picked: ask before writing it
    };

    Action action = Action::load;
    juce::File file;
};

// Load mode loads chosen. Save mode writes chosen with the extension put right; when that
// changed the file and the result exists, the user is asked first.
PresetFileChoice presetFileChoice(const juce::File& chosen, bool save, const juce::String& extension);

// The "Replace preset?" question: question icon, file name + kind.alreadyExists, "Replace"
// (result 1) and "Cancel" (result 0), associated with owner.
juce::MessageBoxOptions makeReplacePresetOptions(const juce::File& target, const PresetFileKind& kind,
                                                 juce::Component* owner);

// The alert's answer: onReplace runs for "Replace" while owner still exists, else nothing.
std::function<void(int result)> replacePresetAnswer(juce::Component& owner, std::function<void()> onReplace);

// Shows that alert asynchronously with that answer.
void showReplacePresetAlert(juce::Component& owner, const juce::File& target, const PresetFileKind& kind,
                            std::function<void()> onReplace);

// The dialog's result, handled: load and write are the editor's own (messages included);
// askReplace shows the alert (a test passes its own to answer it without a window).
struct PresetFileHandlers
{
    std::function<void(const juce::File&)> load;
    std::function<void(const juce::File&)> write;
    std::function<void(juce::Component& owner, const juce::File& target, const PresetFileKind& kind,
                       std::function<void()> onReplace)>
        askReplace = showReplacePresetAlert;
};

void handlePresetFileResult(juce::Component& owner, const juce::File& chosen, bool save, const PresetFileKind& kind,
                            const PresetFileHandlers& handlers);
} // namespace qn01
