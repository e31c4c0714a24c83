/*
 * Runs the preset file dialogs. launchPresetFileChooser opens one asynchronous chooser held in the
 * owner's activeChooser and hands its file back through onResult. handlePresetFileResult takes a
 * dialog's file and, through presetFileChoice, turns it into a load, a write or a write that asks
 * first. The replace alert is built by makeReplacePresetOptions and answered by
 * replacePresetAnswer. Both asynchronous callbacks first check a SafePointer to owner and do
 * nothing once it is gone.
 */
#include "ui/editor/PresetFileDialogs.h"

namespace qn01
{
ChooserLaunch launchPresetFileChooser(juce::Component& owner, std::unique_ptr<juce::FileChooser>& activeChooser,
                                      bool save, const juce::File& userPresetFolder, const PresetFileKind& kind,
                                      std::function<void(const juce::File& file, bool save)> onResult)
{
    // A non-null chooser means a dialog is still open, so this request is dropped.
    if (activeChooser != nullptr)
        return ChooserLaunch::alreadyOpen;

    // Only save mode makes the folder; createDirectory succeeds on a folder that already exists,
    // so this fails only when it cannot be made.
    if (save && userPresetFolder.createDirectory().failed())
        return ChooserLaunch::cannotCreateFolder;

    // With extension ".x" the dialog starts at <folder>/Custom.x and filters "*.x"; the last
    // arguments ask for the native dialog with no parent component.
    activeChooser = std::make_unique<juce::FileChooser>((save ? "Save " : "Load ") + kind.productName + " preset",
                                                        userPresetFolder.getChildFile("Custom" + kind.extension),
                                                        "*" + kind.extension, true, false, nullptr);

    // Save mode adds warnAboutOverwriting, so the dialog itself asks when the user picks an
    // existing file.
    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // The reference to activeChooser is only used while owner, its holder, still exists.
    activeChooser->launchAsync(flags, [alive = juce::Component::SafePointer<juce::Component>(&owner), &activeChooser,
                                       save, result = std::move(onResult)](const juce::FileChooser& chooser) {
        // Once owner is gone the activeChooser it held may be gone too, so the callback must not
        // touch it.
        if (alive == nullptr)
            return;
        // Resetting destroys chooser: take its answer first.
        const auto file = chooser.getResult();
        activeChooser.reset();
        // A cancelled dialog returns an empty File: the chooser is still cleared, but result is
        // not called.
        if (file != juce::File() && result)
            result(file, save);
    });
    return ChooserLaunch::launched;
}

PresetFileChoice presetFileChoice(const juce::File& chosen, bool save, const juce::String& extension)
{
    if (! save)
        return { PresetFileChoice::Action::load, chosen };

    // withFileExtension replaces any extension the name has: "Bass.txt" becomes "Bass.x" and
    // "Bass" gains ".x".
    const auto target = chosen.withFileExtension(extension);
    // Only a target the extension changed needs asking; a name kept as chosen already went through
    // the dialog's own overwrite warning.
    if (target != chosen && target.exists())
        return { PresetFileChoice::Action::askReplace, target };
    return { PresetFileChoice::Action::write, target };
}

juce::MessageBoxOptions makeReplacePresetOptions(const juce::File& target, const PresetFileKind& kind,
                                                 juce::Component* owner)
{
    return juce::MessageBoxOptions()
        .withIconType(juce::MessageBoxIconType::QuestionIcon)
        .withTitle("Replace preset?")
        .withMessage(target.getFileName() + kind.alreadyExists)
        .withButton("Replace")
        .withButton("Cancel")
        .withAssociatedComponent(owner);
}

std::function<void(int result)> replacePresetAnswer(juce::Component& owner, std::function<void()> onReplace)
{
    // JUCE's own alert window numbers its buttons 1, 0: "Replace" is 1.
    return [alive = juce::Component::SafePointer<juce::Component>(&owner), replace = std::move(onReplace)](int result) {
        // Cancel's 0, any other result, or an owner that is gone runs nothing.
        if (alive != nullptr && result == 1 && replace)
            replace();
    };
}

void showReplacePresetAlert(juce::Component& owner, const juce::File& target, const PresetFileKind& kind,
                            std::function<void()> onReplace)
{
    juce::AlertWindow::showAsync(makeReplacePresetOptions(target, kind, &owner),
                                 replacePresetAnswer(owner, std::move(onReplace)));
}

void handlePresetFileResult(juce::Component& owner, const juce::File& chosen, bool save, const PresetFileKind& kind,
                            const PresetFileHandlers& handlers)
{
    // An empty File is a cancelled dialog and leads to nothing.
    if (chosen == juce::File())
        return;

    const auto choice = presetFileChoice(chosen, save, kind.extension);
    switch (choice.action)
    {
        case PresetFileChoice::Action::load:
            if (handlers.load)
                handlers.load(choice.file);
            break;
        case PresetFileChoice::Action::write:
            if (handlers.write)
                handlers.write(choice.file);
            break;
        case PresetFileChoice::Action::askReplace:
            // Without a write handler there is nothing to replace with, so no alert is shown; the
            // closure copies write and the file so both outlive this call.
            if (handlers.askReplace && handlers.write)
                handlers.askReplace(owner, choice.file, kind,
                                    [write = handlers.write, file = choice.file] { write(file); });
            break;
    }
}
} // namespace qn01
