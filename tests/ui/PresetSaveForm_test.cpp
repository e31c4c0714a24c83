// The SAVE PRESET page both editors share: the pre-filled name and folder from a preset
// identity (which a restored project may have made hostile), the target file, the SAVE /
// REPLACE button, the two-press confirmation and the preset file dialog's result. Files are
// real, under a temporary home; the save target is the rule the processors use.
#include "ui/editor/PresetBrowsing.h"

#include "shared/PresetPaths.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Every preset file name here ends in this extension: both the shared save-target rule and the
// expected names append it, so the name "Kick" becomes "Kick.qntest".
constexpr const char* saveFormExtension = ".qntest";
using Outcome = qn01::PresetSaveForm::Outcome;

// Each test gets its own temporary home, so the preset folder starts absent and no test sees
// another's files. The counters `writes` and `failWrites` are shared between writer() and the
// tests that check it.
struct SaveFormTest : ::testing::Test
{
    // The preset folder under the temporary home. Nothing here creates it; write() and the save
    // path create it when they need it.
    juce::File folder() const { return home.path().getChildFile(".config/Korvale Audio/QN-Test/Presets"); }

    // Writes a file at a path relative to the preset folder. The default text "old" lets later
    // checks tell an untouched file from one the writer rewrote as "saved N".
    juce::File write(const juce::String& relativePath, const juce::String& text = "old")
    {
        const auto file = folder().getChildFile(relativePath);
        // Creates the parent folders first, so nested paths such as "Drums/Kick.qntest" can be
        // written.
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
        return file;
    }

    // The processors' own rule: refused names and folders give no file.
    qn01::PresetSaveForm::SaveTarget saveTarget()
    {
        // The lambda captures `this`, so any form holding it must not outlive the fixture; each
        // test's form is a local, which keeps that true.
        return [this](const juce::String& f, const juce::String& name) {
            // The form's targets and the processors' targets come from this one shared rule. A
            // refused name or folder therefore gives an empty juce::File here, exactly as it would
            // in a processor.
            return korvale::presetSaveTarget(folder(), f, name, saveFormExtension);
        };
    }

    // Stands in for the processor's save: writes "saved N" (N counting writes) or fails.
    qn01::PresetSaveForm::WritePreset writer()
    {
        // On failure it fills `error` and returns false without touching the file. On success the
        // counter rises before the write, so the first save writes "saved 1". SaveSequences can
        // then compare the target's text with `writes`.
        return [this](const juce::File& file, juce::String& error) {
            if (failWrites)
            {
                error = "Could not write " + file.getFullPathName();
                return false;
            }
            ++writes;
            return file.replaceWithText("saved " + juce::String(writes));
        };
    }

    korvale::test::TemporaryHome home;
    // Counts successful writes only. SaveSequences resets it at the start of each case.
    int writes = 0;
    // A test sets this to make every later write fail with a message naming the target.
    bool failWrites = false;
};
} // namespace

// Each case gives the identity open() receives and the name and folder it must pre-fill. A blank
// name, "..", or "CON" becomes "New Preset". Separators, colons and < > | ? * " are dropped. Tab,
// CR and LF become spaces, so "a\tb\r\nc" gives "a b  c". Surrounding spaces are trimmed, and a
// long name is cut to 60 characters.
TEST_F(SaveFormTest, OpeningPreFillsAUsableNameAndASafeFolder)
{
    const struct
    {
        // Fields are name, category, a flag (false for a user preset, as in SaveSequences) and the
        // file. Category "User" gives the top level "". Any folder with "..", a drive or leading
        // slash, a reserved name, a trailing space or an empty segment also falls back to "".
        qn01::CurrentPreset current;
        const char* name;
        const char* folder;
    } cases[] = {
        { { "Kick Punch", "Kick", true, {} }, "Kick Punch", "Kick" },
        { { "Mine", "User", false, {} }, "Mine", "" },
        { { "Mine", "Drums/Live", false, {} }, "Mine", "Drums/Live" },
        { { "", "", false, {} }, "New Preset", "" },
        { { "   ", "Drums", false, {} }, "New Preset", "Drums" },
        // Texts a restored project can carry, never typed through the name field.
        { { "..", "..", false, {} }, "New Preset", "" },
        { { "../../etc/passwd", "../x", false, {} }, "....etcpasswd", "" },
        { { "C:\\Windows\\win.ini", "/etc", false, {} }, "CWindowswin.ini", "" },
        { { "CON", "C:/Users", false, {} }, "New Preset", "" },
        { { "a\tb\r\nc", "Drums/../..", false, {} }, "a b  c", "" },
        { { "Bell\x01\x7f", "Drums ", false, {} }, "Bell", "" },
        { { "  Pad  ", "nul", false, {} }, "Pad", "" },
        { { "x<y>z|?*\"", "Drums//Live", false, {} }, "xyz", "" },
        { { "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", "Bass", false, {} },
          "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH",
          "Bass" },
    };
    for (const auto& c : cases)
    {
        // A fresh form per case. Starting new-folder mode before open() lets the check on
        // newFolderMode show that opening always leaves it.
        qn01::PresetSaveForm form(saveTarget());
        form.startNewFolder();
        // The returned name is what the editor puts into the name field; saveFolder is read
        // straight off the form afterwards.
        const auto name = form.open(c.current);
        EXPECT_EQ(name, c.name) << c.current.name;
        EXPECT_EQ(form.saveFolder, c.folder) << c.current.category;
        EXPECT_FALSE(form.newFolderMode);

        // Whatever the identity held, SAVE now writes inside the preset folder.
        const auto target = form.target(name, {});
        // The empty new-folder text is ignored because open() left new-folder mode. Even
        // "....etcpasswd" only becomes a plain file name inside the preset folder.
        EXPECT_TRUE(target.isAChildOf(folder())) << target.getFullPathName();
        EXPECT_EQ(target.getFileName(), juce::String(c.name) + saveFormExtension);
    }
}

// Walks the three kinds of folder-menu choice. The top level and a chosen folder both ignore the
// second argument of target(). Only new-folder mode uses it, trimmed, and a blank or refused
// folder text gives an empty file.
TEST_F(SaveFormTest, FolderChoiceTextAndTarget)
{
    qn01::PresetSaveForm form(saveTarget());
    EXPECT_EQ(form.folderChoiceText(), "User (top level)");
    // target() trims the name, so " Kick " lands on "Kick.qntest" at the top level.
    EXPECT_EQ(form.target(" Kick ", {}), folder().getChildFile("Kick.qntest"));

    form.apply({ qn01::FolderMenuChoice::Kind::folder, "Drums/Live" });
    EXPECT_EQ(form.folderChoiceText(), "Drums/Live");
    // Outside new-folder mode the new-folder text "ignored" has no effect on the target.
    EXPECT_EQ(form.target("Kick", "ignored"), folder().getChildFile("Drums/Live/Kick.qntest"));

    form.apply({ qn01::FolderMenuChoice::Kind::newFolder, {} });
    EXPECT_EQ(form.folderChoiceText(), "New folder");
    // An empty juce::File means there is no target: a blank new folder leaves SAVE nowhere to
    // write.
    EXPECT_EQ(form.target("Kick", "  "), juce::File());
    EXPECT_EQ(form.target("Kick", " Fresh "), folder().getChildFile("Fresh/Kick.qntest"));
    // The shared rule refuses "..", so new-folder mode can never produce a path above the preset
    // folder.
    EXPECT_EQ(form.target("Kick", ".."), juce::File());

    form.apply({ qn01::FolderMenuChoice::Kind::topLevel, {} });
    EXPECT_FALSE(form.newFolderMode);
    // Going back to the top level clears new-folder mode, and the leftover text "Fresh" no longer
    // matters.
    EXPECT_EQ(form.target("Kick", "Fresh"), folder().getChildFile("Kick.qntest"));
}

// Each case is a run of user actions on the page; a press checks what it led to, and the
// end checks the number of files written.
TEST_F(SaveFormTest, SaveSequences)
{
    enum class Do
    {
        open,      // open the page for Drums/Kick (a user preset)
        name,      // the name field now holds text (and the editor calls update)
        newFolder, // new-folder mode with text as the folder name
        press,     // SAVE or Return: expect
        leave,     // CANCEL, Escape, another page
        button     // update: expect the button's text ("" when disabled)
    };
    struct Step
    {
        Do what;
        const char* text = "";
        // Only press steps read this field, and they dereference it without a check, so every
        // press step must set it.
        std::optional<Outcome> expect = std::nullopt;
    };
    const struct
    {
        const char* what;
        std::vector<Step> steps;
        // The total number of successful writes expected by the end of the case.
        int writes;
    } cases[] = {
        { "a new name saves at once",
          { { Do::open }, { Do::name, "Fresh" }, { Do::button, "SAVE" }, { Do::press, "", Outcome::saved } },
          1 },
        { "an existing file needs two presses",
          { { Do::open },
            { Do::button, "REPLACE" },
            { Do::press, "", Outcome::confirmReplace },
            { Do::press, "", Outcome::saved } },
          1 },
        { "an edit between the presses re-arms",
          { { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::name, "Kic" },
            { Do::name, "Kick" },
            { Do::press, "", Outcome::confirmReplace },
            { Do::press, "", Outcome::saved } },
          1 },
        { "another existing name asks again",
          { { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::name, "Snare" },
            { Do::press, "", Outcome::confirmReplace },
            { Do::press, "", Outcome::saved } },
          1 },
        { "cancel, then reopening needs two presses",
          { { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::leave },
            { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::press, "", Outcome::saved } },
          1 },
        { "leaving disarms",
          { { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::leave },
            { Do::press, "", Outcome::confirmReplace } },
          0 },
        { "reopening alone disarms too",
          { { Do::open },
            { Do::press, "", Outcome::confirmReplace },
            { Do::open },
            { Do::press, "", Outcome::confirmReplace } },
          0 },
        { "an empty name",
          { { Do::open }, { Do::name, "   " }, { Do::button, "" }, { Do::press, "", Outcome::needsName } },
          0 },
        { "a refused name", { { Do::open }, { Do::name, ".." }, { Do::press, "", Outcome::needsName } }, 0 },
        { "new-folder mode with an empty folder",
          { { Do::open },
            { Do::newFolder, " " },
            { Do::button, "" },
            { Do::press, "", Outcome::needsName },
            { Do::newFolder, "Fresh" },
            { Do::press, "", Outcome::saved } },
          1 },
        { "a new folder holding the name already",
          { { Do::open },
            { Do::newFolder, "Drums" },
            { Do::button, "REPLACE" },
            { Do::press, "", Outcome::confirmReplace },
            { Do::newFolder, "Bass" },
            { Do::press, "", Outcome::saved } },
          1 },
    };

    // Every case starts with Drums/Kick.qntest and Drums/Snare.qntest holding "old" and with
    // writes at zero. It ends by deleting the preset folder, so a save in one case cannot turn
    // another case's new name into a replace.
    for (const auto& c : cases)
    {
        const auto kick = write("Drums/Kick.qntest");
        write("Drums/Snare.qntest");
        writes = 0;

        qn01::PresetSaveForm form(saveTarget());
        juce::String nameText;
        juce::String newFolderText;
        for (const auto& step : c.steps)
        {
            switch (step.what)
            {
                case Do::open:
                    // Opens for Kick in Drums with its existing file. The name field takes the
                    // pre-fill "Kick", so a first press targets the existing Drums/Kick.qntest and
                    // asks before replacing.
                    nameText = form.open({ "Kick", "Drums", false, kick });
                    break;
                case Do::name:
                    nameText = step.text;
                    // Calling update() on each edit mirrors the editor. This is how the form sees
                    // the name change between two presses and drops an armed replace, even when
                    // the text returns to "Kick".
                    form.update(nameText, newFolderText);
                    break;
                case Do::newFolder:
                    // With "Drums" as the new folder, the target Drums/Kick.qntest already exists,
                    // so the button reads REPLACE.
                    form.startNewFolder();
                    newFolderText = step.text;
                    form.update(nameText, newFolderText);
                    break;
                case Do::leave:
                    form.leave();
                    break;
                case Do::button:
                {
                    const auto button = form.update(nameText, newFolderText);
                    // A disabled button compares as "", so one expected string checks both the
                    // text and whether the button is enabled.
                    EXPECT_EQ(button.enabled ? button.text : juce::String(), step.text) << c.what;
                    break;
                }
                case Do::press:
                {
                    // Each press passes a fresh writer; only a saved outcome should have called
                    // it.
                    const auto attempt = form.confirm(nameText, newFolderText, writer());
                    EXPECT_EQ(attempt.outcome, *step.expect) << c.what;
                    if (attempt.outcome == Outcome::confirmReplace)
                    {
                        // The first press of a replace only asks, so the existing file must still
                        // hold "old".
                        EXPECT_EQ(attempt.target.loadFileAsString(), "old") << c.what;
                    }
                    if (attempt.outcome == Outcome::saved)
                    {
                        // After a save, the target holds the text of the latest write, e.g. "saved
                        // 1" in every case here.
                        EXPECT_EQ(attempt.target.loadFileAsString(), "saved " + juce::String(writes)) << c.what;
                    }
                    break;
                }
            }
        }
        // Checks writes once the case's steps are done. Cases that only ask, or that are refused,
        // must end at 0.
        EXPECT_EQ(writes, c.writes) << c.what;
        folder().deleteRecursively();
    }
}

TEST_F(SaveFormTest, FolderOrWriteFailuresWriteNothing)
{
    // A regular file where the chosen folder would be: the folder cannot be made.
    write("Blocked", "a file");
    // A file named "Blocked" sits where the chosen folder would go, so the form cannot create that
    // folder. It must report cannotCreateFolder without calling the writer, and leave the file's
    // text as it was.
    qn01::PresetSaveForm form(saveTarget());
    form.chooseFolder("Blocked");
    auto attempt = form.confirm("Kick", {}, writer());
    EXPECT_EQ(attempt.outcome, Outcome::cannotCreateFolder);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(folder().getChildFile("Blocked").loadFileAsString(), "a file");

    // The processor's error comes back as it was given.
    form.chooseFolder("Bass");
    // With Bass chosen, the folder can be made, but the writer fails.
    failWrites = true;
    attempt = form.confirm("Kick", {}, writer());
    EXPECT_EQ(attempt.outcome, Outcome::saveFailed);
    EXPECT_EQ(attempt.error, "Could not write " + folder().getChildFile("Bass/Kick.qntest").getFullPathName());
    // The folder is created before the writer runs, so it exists even though the write failed and
    // no preset file was left behind.
    EXPECT_TRUE(attempt.target.getParentDirectory().isDirectory());
    EXPECT_FALSE(attempt.target.exists());
}

namespace
{
// The file kind handed to the dialog handling and the replace question. Its last text is appended
// to the file name to form the question, e.g. "Mix.qntest already exists.".
const qn01::PresetFileKind saveFormKind { "QN-Test", saveFormExtension, " already exists." };

// What the editor's handlers and the replace question saw.
struct DialogResults
{
    // Each list records, in order, the file names a handler received; they are joined with "|" to
    // compare with a case.
    juce::StringArray loaded;
    juce::StringArray written;
    juce::StringArray asked;
    // Held instead of showing a dialog, so each case can decide the answer itself.
    std::function<void()> replace; // the question's "Replace" action, kept for the answer
};
} // namespace

// Loading passes the chosen file through whatever its extension, and a cancelled dialog (an empty
// File) does nothing. A save that already carries the preset extension writes straight away.
// Otherwise the extension is added or replaced ("Mix.txt" becomes Mix.qntest), and an existing
// target is asked about first.
TEST_F(SaveFormTest, DialogResultLoadsWritesOrAsksFirst)
{
    enum class Answer
    {
        none,
        replace,
        cancel
    };
    const struct
    {
        const char* what;
        const char* chosen; // relative to the preset folder; "" for a cancelled dialog
        bool save;
        Answer answer;
        const char* loaded;
        const char* asked;
        const char* written;
    } cases[] = {
        { "load", "Mix.qntest", false, Answer::none, "Mix.qntest", "", "" },
        { "load keeps any saveFormExtension", "Mix.txt", false, Answer::none, "Mix.txt", "", "" },
        { "cancelled", "", true, Answer::none, "", "", "" },
        { "save with the saveFormExtension: the dialog asked already", "Mix.qntest", true, Answer::none, "", "",
          "Mix.qntest" },
        { "save without saveFormExtension, new file", "New", true, Answer::none, "", "", "New.qntest" },
        { "save without saveFormExtension onto a file, replace", "Mix", true, Answer::replace, "", "Mix.qntest",
          "Mix.qntest" },
        { "save without saveFormExtension onto a file, cancel", "Mix", true, Answer::cancel, "", "Mix.qntest", "" },
        { "save under another saveFormExtension onto a file", "Mix.txt", true, Answer::cancel, "", "Mix.qntest", "" },
    };

    for (const auto& c : cases)
    {
        // Mix.qntest exists with "old" in every case, so an extensionless "Mix" collides with it.
        const auto mix = write("Mix.qntest");
        juce::Component owner;
        DialogResults results;
        qn01::PresetFileHandlers handlers;
        handlers.load = [&results](const juce::File& f) { results.loaded.add(f.getFileName()); };
        handlers.write = [&results](const juce::File& f) {
            results.written.add(f.getFileName());
            f.replaceWithText("saved");
        };
        // Checks that the asker is the owner and builds the real question options to check their
        // message. It keeps onReplace rather than running it.
        handlers.askReplace = [&results, &owner](juce::Component& asker, const juce::File& target,
                                                 const qn01::PresetFileKind& kind, std::function<void()> onReplace) {
            EXPECT_EQ(&asker, &owner);
            const auto options = qn01::makeReplacePresetOptions(target, kind, &asker);
            results.asked.add(target.getFileName());
            EXPECT_EQ(options.getMessage(), target.getFileName() + " already exists.");
            results.replace = std::move(onReplace);
        };

        const auto chosen = juce::String(c.chosen).isEmpty() ? juce::File() : folder().getChildFile(c.chosen);
        qn01::handlePresetFileResult(owner, chosen, c.save, saveFormKind, handlers);
        if (c.answer != Answer::none)
        {
            ASSERT_TRUE(results.replace) << c.what;
            // The answer is given as a result number: 1 runs the kept replace action and 0 cancels
            // it.
            qn01::replacePresetAnswer(owner, results.replace)(c.answer == Answer::replace ? 1 : 0);
        }

        EXPECT_EQ(results.loaded.joinIntoString("|"), c.loaded) << c.what;
        EXPECT_EQ(results.asked.joinIntoString("|"), c.asked) << c.what;
        EXPECT_EQ(results.written.joinIntoString("|"), c.written) << c.what;
        // Unless Mix.qntest was the file written, it must still hold "old".
        if (juce::String(c.written) != "Mix.qntest")
        {
            EXPECT_EQ(mix.loadFileAsString(), "old") << c.what;
        }
        folder().deleteRecursively();
    }
}

// Checks the question's icon, title, message and its two buttons, Replace then Cancel. The
// answer's result numbers differ from the button order: 0 does nothing and 1 runs the action.
TEST_F(SaveFormTest, ReplaceQuestionAndItsAnswerAfterTheEditorClosed)
{
    auto owner = std::make_unique<juce::Component>();
    const auto options = qn01::makeReplacePresetOptions(folder().getChildFile("Mix.qntest"), saveFormKind, owner.get());
    EXPECT_EQ(options.getIconType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ(options.getTitle(), "Replace preset?");
    EXPECT_EQ(options.getMessage(), "Mix.qntest already exists.");
    ASSERT_EQ(options.getNumButtons(), 2);
    EXPECT_EQ(options.getButtonText(0), "Replace");
    EXPECT_EQ(options.getButtonText(1), "Cancel");
    EXPECT_EQ(options.getAssociatedComponent(), owner.get());

    int replaced = 0;
    const auto answer = qn01::replacePresetAnswer(*owner, [&replaced] { ++replaced; });
    answer(0);
    EXPECT_EQ(replaced, 0);
    answer(1);
    EXPECT_EQ(replaced, 1);
    // Once the owner is destroyed, the answer no longer runs the action, so a late reply after the
    // editor closed leaves `replaced` at 1.
    owner.reset();
    answer(1);
    EXPECT_EQ(replaced, 1);
}

// launchPresetFileChooser refuses while a chooser is already held, keeping that same chooser. For
// a save it also refuses when the preset folder cannot be made. Neither refusal calls onResult or
// touches the blocking file.
TEST_F(SaveFormTest, ChooserOpensOnceAndNeedsAPresetFolderToSave)
{
    juce::Component owner;
    bool called = false;
    const auto onResult = [&called](const juce::File&, bool) { called = true; };

    // A dialog already open: the second request does nothing.
    auto open = std::make_unique<juce::FileChooser>("Open", folder(), "*.qntest", false);
    auto* const openChooser = open.get();
    std::unique_ptr<juce::FileChooser> activeChooser = std::move(open);
    EXPECT_EQ(qn01::launchPresetFileChooser(owner, activeChooser, false, folder(), saveFormKind, onResult),
              qn01::ChooserLaunch::alreadyOpen);
    EXPECT_EQ(activeChooser.get(), openChooser);

    // A file where the preset folder belongs: no save dialog.
    activeChooser.reset();
    // Creating the parent lets a plain file take the preset folder's own path.
    folder().getParentDirectory().createDirectory();
    folder().replaceWithText("a file");
    EXPECT_EQ(qn01::launchPresetFileChooser(owner, activeChooser, true, folder(), saveFormKind, onResult),
              qn01::ChooserLaunch::cannotCreateFolder);
    EXPECT_EQ(activeChooser, nullptr);
    EXPECT_FALSE(called);
    EXPECT_EQ(folder().loadFileAsString(), "a file");
}
