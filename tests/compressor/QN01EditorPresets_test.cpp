// The QN-01 editor's preset browser and save flow, in process with real files in a
// temporary HOME.
#include "QN01EditorTestSupport.h"

#include "support/ChildAt.h"
#include "support/PresetTestSupport.h"
#include "ui/editor/PresetMenus.h"
#include "ui/screen/ScreenLayout.h"

namespace qn01::test
{
namespace
{
juce::File presetFolder()
{
    return QN01Processor::getUserPresetFolder();
}

juce::File writeUserPreset(QN01Processor& processor, const juce::String& relativePath)
{
    const auto file = presetFolder().getChildFile(relativePath);
    file.getParentDirectory().createDirectory();
    juce::String error;
    EXPECT_TRUE(processor.savePreset(file, error)) << error;
    return file;
}

void restoreIdentity(QN01Processor& processor, const juce::String& name, const juce::String& category,
                     const juce::String& file)
{
    juce::XmlElement state("QN01State");
    state.setAttribute("schemaVersion", "10");
    state.setAttribute("presetName", name);
    state.setAttribute("presetCategory", category);
    state.setAttribute("presetFactory", "0");
    state.setAttribute("presetFile", file);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(state, blob);
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

// Waits for the menu the editor opened, reads it and picks item `downPresses` down with Return.
juce::StringArray answerMenu(int downPresses)
{
    if (! waitFor([] { return frontModal() != nullptr; }))
        return { "no menu" };
    auto* menu = frontModal();
    const auto texts = menuItemTexts(*menu);
    for (int i = 0; i < downPresses; ++i)
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    if (downPresses > 0)
        menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    else
        juce::PopupMenu::dismissAllActiveMenus();
    waitFor([] { return frontModal() == nullptr; });
    korvale::test::pumpPendingMessages(effectTimeoutMs);
    return texts;
}

void typeInto(EditorFixture& fixture, const juce::String& fieldName, const juce::String& text)
{
    // As typed: through the field's filter; its change notification arrives as a message.
    auto& field = fixture.child<juce::TextEditor>(fieldName);
    field.selectAll();
    field.insertTextAtCaret(text);
    korvale::test::pumpPendingMessages(effectTimeoutMs);
}

juce::String relative(const juce::File& file)
{
    return file == juce::File() ? juce::String("-") : file.getRelativePathFrom(presetFolder());
}
} // namespace

// The file SAVE writes for typed names and folders, and for a name and category restored from a
// project (never typed, so never filtered): the processor's rule decides, the form offers usable
// values.
TEST_F(OnDisplay, SaveTargetFollowsTypedAndRestoredNamesAndFolders)
{
    writeUserPreset(*processor, "Drums/Kick.qn01preset");
    struct Row
    {
        const char* storedName;
        const char* storedCategory;
        const char* typedName; // nullptr: keep the pre-filled name
        const char* expectedName;
        const char* expectedFolderText;
        const char* expectedTarget; // "-" for none
        const char* buttonText;
    };
    const Row rows[] = {
        { "Kick", "Drums", nullptr, "Kick", "Drums", "Drums/Kick.qn01preset", "REPLACE" },
        { "Kick", "Drums", "  Snare  ", "Kick", "Drums", "Drums/Snare.qn01preset", "SAVE" },
        { "Kick", "Drums", "..", "Kick", "Drums", "-", "SAVE" },
        { "Kick", "Drums", "CON", "Kick", "Drums", "-", "SAVE" },
        { "Kick", "Drums", "Kick.", "Kick", "Drums", "Drums/Kick..qn01preset", "SAVE" },
        { "Kick", "Drums", "a/b:c*?", "Kick", "Drums", "Drums/abc.qn01preset", "SAVE" },
        { "Kick", "Drums", "   ", "Kick", "Drums", "-", "SAVE" },
        { "../../evil", "../x", nullptr, "....evil", "User (top level)", "....evil.qn01preset", "SAVE" },
        { "/etc/passwd", "/etc", nullptr, "etcpasswd", "User (top level)", "etcpasswd.qn01preset", "SAVE" },
        { "CON", "Drums/../..", nullptr, "New Preset", "User (top level)", "New Preset.qn01preset", "SAVE" },
        { "Bass", "User", nullptr, "Bass", "User (top level)", "Bass.qn01preset", "SAVE" },
        { "", "", nullptr, "New Preset", "User (top level)", "New Preset.qn01preset", "SAVE" },
    };
    for (const auto& row : rows)
    {
        restoreIdentity(*processor, row.storedName, row.storedCategory, "");
        ed().setPage(QN01Editor::meterPage);
        ed().presetSavePage.onSaveClicked();
        ASSERT_EQ(ed().getPage(), QN01Editor::savePage) << row.storedName;
        EXPECT_EQ(child<juce::TextEditor>("Preset name").getText(), row.expectedName) << row.storedName;
        EXPECT_EQ(child<qn01::screen::ScreenChoice>("Preset folder").choiceText, row.expectedFolderText);
        if (row.typedName != nullptr)
            typeInto(*this, "Preset name", row.typedName);
        const auto target = ed().presetSavePage.getSaveTargetFile();
        EXPECT_EQ(relative(target), row.expectedTarget) << row.storedName << " / " << row.typedName;
        EXPECT_EQ(child<juce::TextButton>("SAVE").isEnabled(), target != juce::File()) << row.storedName;
        EXPECT_EQ(child<juce::TextButton>("SAVE").getButtonText(), row.buttonText) << row.storedName;
    }
}

// SAVE replaces an existing file only on a second press for the same target; an edit, or leaving
// the page, asks again.
TEST_F(OnDisplay, ReplacingNeedsTwoPressesForTheSameTarget)
{
    const auto kick = writeUserPreset(*processor, "Drums/Kick.qn01preset");
    const auto original = kick.loadFileAsString();
    knob("Ratio").setValue(7.0, juce::sendNotificationSync);
    const juce::String asking = "REPLACE KICK?   SAVE AGAIN TO CONFIRM";

    struct Step
    {
        const char* action; // "save", "type NAME", "cancel+reopen", "escape+reopen"
        bool expectSaved;
        juce::String message;
    };
    const Step steps[] = {
        { "save", false, asking },      { "save", true, "SAVED   Kick" }, { "reopen", false, "" },
        { "save", false, asking },      { "type Kic", false, "" },        { "type Kick", false, "" },
        { "save", false, asking },      { "cancel+reopen", false, "" },   { "save", false, asking },
        { "escape+reopen", false, "" }, { "save", false, asking },        { "save", true, "SAVED   Kick" },
    };

    restoreIdentity(*processor, "Kick", "Drums", "");
    ed().presetSavePage.openSavePage();
    for (const auto& step : steps)
    {
        const juce::String action = step.action;
        bool saved = false;
        if (action == "save")
            saved = ed().presetSavePage.confirmSave();
        else if (action.startsWith("type "))
            typeInto(*this, "Preset name", action.fromFirstOccurrenceOf("type ", false, false));
        else if (action == "cancel+reopen")
        {
            child<juce::Button>("CANCEL").triggerClick();
            korvale::test::pumpPendingMessages(effectTimeoutMs);
            EXPECT_EQ(ed().getPage(), QN01Editor::presetsPage);
        }
        else if (action == "escape+reopen")
            ed().setPage(QN01Editor::meterPage);

        if (action.endsWith("reopen"))
        {
            restoreIdentity(*processor, "Kick", "Drums", "");
            ed().presetSavePage.openSavePage();
        }
        EXPECT_EQ(saved, step.expectSaved) << action;
        if (step.message.isNotEmpty())
        {
            EXPECT_EQ(readoutText(), step.message) << action;
        }
        if (saved)
        {
            EXPECT_EQ(ed().getPage(), QN01Editor::presetsPage);
        }
    }
    EXPECT_NE(kick.loadFileAsString(), original);
}

// SAVE that cannot write: no name, or a folder that cannot be made.
TEST_F(OnDisplay, SaveReportsAMissingNameAndAnUnwritableFolder)
{
    ed().presetSavePage.openSavePage();
    typeInto(*this, "Preset name", "");
    EXPECT_FALSE(ed().presetSavePage.confirmSave());
    EXPECT_EQ(readoutText(), "ENTER A NAME");

    // A plain file where the folder should be.
    presetFolder().createDirectory();
    const auto blocker = presetFolder().getChildFile("Drums");
    ASSERT_TRUE(blocker.replaceWithText("not a folder"));
    typeInto(*this, "Preset name", "Kick");
    ed().presetSavePage.setSaveFolder("Drums");
    EXPECT_FALSE(ed().presetSavePage.confirmSave());
    EXPECT_EQ(readoutText(), "Cannot create preset folder");
    EXPECT_EQ(blocker.loadFileAsString(), "not a folder");
    EXPECT_EQ(ed().getPage(), QN01Editor::savePage);
}

// The PRESETS list: factory folders first, then the user's by category, the current preset
// selected after a load, a step and a save.
TEST_F(OnDisplay, ListRowsAndSelectionFollowThePresets)
{
    qn01::screen::PresetList* found = nullptr;
    for (auto* c : ed().getChildren())
        if (auto* l = dynamic_cast<qn01::screen::PresetList*>(c))
            found = l;
    ASSERT_NE(found, nullptr);
    auto& list = *found;
    auto folderNames = [&list] {
        juce::StringArray names;
        for (const auto& folder : list.folders)
            names.add((folder.isHeader ? "#" : "") + folder.name);
        return names.joinIntoString("|");
    };
    auto selectedName = [&list] {
        for (const auto& folder : list.folders)
            for (const auto& entry : folder.entries)
                if (entry.presetIndex == list.currentPreset)
                    return folder.name + "/" + entry.name;
        return juce::String("-");
    };

    ed().setPage(QN01Editor::presetsPage);
    EXPECT_TRUE(folderNames().startsWith("#FACTORY|Vocals|Drums|"));
    EXPECT_FALSE(folderNames().contains("#USER"));

    writeUserPreset(*processor, "Drums/Live/Room.qn01preset");
    writeUserPreset(*processor, "User/Mine.qn01preset");
    writeUserPreset(*processor, "Top.qn01preset");
    ed().presetBrowser.refreshPresetList();
    EXPECT_TRUE(folderNames().endsWith("#USER|User|Drums/Live|Open file...")) << folderNames();

    juce::String error;
    ASSERT_TRUE(processor->loadPreset(QN01Processor::getFactoryPresets()[2], error, nullptr));
    ed().presetBrowser.refreshPresetList();
    EXPECT_EQ(selectedName(),
              QN01Processor::getFactoryPresets()[2].category + "/" + QN01Processor::getFactoryPresets()[2].name);
    ed().presetBrowser.onPresetStep(1);
    EXPECT_EQ(selectedName(),
              QN01Processor::getFactoryPresets()[3].category + "/" + QN01Processor::getFactoryPresets()[3].name);
    EXPECT_EQ(readoutText(), "PRESET   " + processor->getPresetName());

    ed().presetSavePage.openSavePage();
    typeInto(*this, "Preset name", "Fresh");
    ASSERT_TRUE(ed().presetSavePage.confirmSave());
    EXPECT_EQ(selectedName(), QN01Processor::getFactoryPresets()[3].category + "/Fresh");
}

// Loading from the list: a click stays on PRESETS, a double-click opens DYNAMICS behind the
// click shield until it hides itself; clamped values and processor errors are reported.
TEST_F(OnDisplay, LoadingReportsAndMovesOnlyOnADoubleClick)
{
    auto* shield = [this]() -> juce::Component* {
        for (auto* c : ed().getChildren())
            if (dynamic_cast<qn01::screen::ClickShield*>(c) != nullptr)
                return c;
        return nullptr;
    }();
    ASSERT_NE(shield, nullptr);
    const auto& factory = QN01Processor::getFactoryPresets();

    ed().setPage(QN01Editor::presetsPage);
    ed().presetBrowser.onPresetChosen(3, false);
    EXPECT_EQ(processor->getPresetName(), factory[3].name);
    EXPECT_EQ(readoutText(), "PRESET   " + factory[3].name);
    EXPECT_EQ(ed().getPage(), QN01Editor::presetsPage);
    EXPECT_FALSE(shield->isVisible());

    ed().presetBrowser.onPresetChosen(4, true);
    EXPECT_EQ(processor->getPresetName(), factory[4].name);
    EXPECT_EQ(ed().getPage(), QN01Editor::dynamicsPage);
    EXPECT_TRUE(shield->isVisible());
    // In front of the whole screen, the lock in its corner included: the double-click's
    // second click cannot toggle it.
    EXPECT_EQ(korvale::test::childTakingClickAt(ed(), ScreenLayout::lock.getCentre()), shield);
    EXPECT_EQ(korvale::test::childTakingClickAt(ed(), ScreenLayout::content.getCentre()), shield);
    EXPECT_TRUE(waitFor([shield] { return ! shield->isVisible(); }));

    ed().presetBrowser.onPresetChosen(100000, false); // beyond the list: nothing
    EXPECT_EQ(processor->getPresetName(), factory[4].name);

    // A preset of this processor with a ratio beyond its range.
    const auto loud = writeUserPreset(*processor, "Loud.qn01preset");
    auto doc = juce::parseXML(loud);
    ASSERT_NE(doc, nullptr);
    for (auto* param : doc->getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == "ratio")
            param->setAttribute("value", "50");
    ASSERT_TRUE(doc->writeTo(loud));
    ed().setPage(QN01Editor::presetsPage);
    ed().presetBrowser.loadPresetFromFile(loud);
    EXPECT_EQ(readoutText(), "PRESET   Loud   (LIMITED)");
    EXPECT_EQ(ed().getPage(), QN01Editor::dynamicsPage);

    const auto broken = presetFolder().getChildFile("Broken.qn01preset");
    ASSERT_TRUE(broken.replaceWithText("broken"));
    ed().setPage(QN01Editor::presetsPage);
    ed().presetBrowser.loadPresetFromFile(broken);
    EXPECT_EQ(readoutText(), "This is not an QN-01 preset.");
    EXPECT_EQ(ed().getPage(), QN01Editor::presetsPage);
}

// The Save icon offers "Save over" only for a user preset file the processor may replace.
TEST_F(OnDisplay, SaveIconOffersSaveOverOnlyForAReplaceableFile)
{
    // Written by another instance: this one never loaded or saved it.
    const auto outside = home.path().getChildFile("Elsewhere/Mine.qn01preset");
    outside.getParentDirectory().createDirectory();
    juce::String error;
    ASSERT_TRUE(QN01Processor().savePreset(outside, error)) << error;

    struct Row
    {
        const char* what;
        std::function<void()> prepare;
        bool offersMenu;
    };
    const Row rows[] = {
        { "factory", [&] { processor->loadPreset(QN01Processor::getFactoryPresets()[1], error, nullptr); }, false },
        { "user file", [&] { writeUserPreset(*processor, "Mine.qn01preset"); }, true },
        { "user file deleted",
          [&] {
              writeUserPreset(*processor, "Gone.qn01preset");
              presetFolder().getChildFile("Gone.qn01preset").deleteFile();
          },
          false },
        { "restored file outside", [&] { restoreIdentity(*processor, "Mine", "", outside.getFullPathName()); }, false },
    };
    for (const auto& row : rows)
    {
        ed().setPage(QN01Editor::meterPage);
        row.prepare();
        ed().presetSavePage.onSaveClicked();
        if (row.offersMenu)
        {
            EXPECT_EQ(answerMenu(1).joinIntoString("|"), "Save over \"Mine\"|Save As...") << row.what;
            EXPECT_EQ(readoutText(), "SAVED   Mine") << row.what;
            EXPECT_EQ(ed().getPage(), QN01Editor::meterPage);
        }
        else
            EXPECT_EQ(ed().getPage(), QN01Editor::savePage) << row.what;
    }
    ed().presetSavePage.onSaveClicked(); // on the save page: back to the last main page
    EXPECT_EQ(ed().getPage(), QN01Editor::meterPage);
}

// "Save over" asks the processor for the file again when it is chosen: when the preset's file
// became one it may not replace while the menu was open (a restored state names a file
// outside the folder), the SAVE PRESET page opens instead of a write that cannot succeed.
TEST_F(OnDisplay, SaveOverOpensThePageWhenTheFileWentWhileTheMenuWasOpen)
{
    writeUserPreset(*processor, "Mine.qn01preset");
    ASSERT_NE(processor->getPresetFile(), juce::File());
    ed().setPage(QN01Editor::meterPage);
    restoreIdentity(*processor, "Mine", "", home.path().getChildFile("Elsewhere/Mine.qn01preset").getFullPathName());
    ASSERT_EQ(processor->getPresetFile(), juce::File());

    ed().presetSavePage.onSavePopupResult(qn01::saveOverItem);
    EXPECT_EQ(ed().getPage(), QN01Editor::savePage);
    EXPECT_EQ(child<juce::TextEditor>("Preset name").getText(), "Mine");
    EXPECT_NE(readoutText(), "Could not write preset file.");
}

// The file dialog's answers, without the dialog: a load, a save with and without the
// extension, and a changed extension landing on an existing file asks first.
TEST_F(OnDisplay, FileDialogResultsLoadSaveAndAskBeforeReplacing)
{
    const auto folder = home.path().getChildFile("Chosen");
    folder.createDirectory();
    juce::String error;
    ASSERT_TRUE(processor->savePreset(folder.getChildFile("Source.qn01preset"), error));

    ed().presetBrowser.onFileChooserResult(folder.getChildFile("Source.qn01preset"), false);
    EXPECT_EQ(readoutText(), "PRESET   Source");

    ed().presetBrowser.onFileChooserResult(folder.getChildFile("Mix"), true);
    EXPECT_TRUE(folder.getChildFile("Mix.qn01preset").existsAsFile());
    EXPECT_FALSE(folder.getChildFile("Mix").exists());
    EXPECT_EQ(readoutText(), "SAVED   Mix");

    ed().presetBrowser.onFileChooserResult(folder.getChildFile("Bus.qn01preset"), true);
    EXPECT_TRUE(folder.getChildFile("Bus.qn01preset").existsAsFile());

    const auto mix = folder.getChildFile("Mix.qn01preset");
    ASSERT_TRUE(mix.replaceWithText("old"));
    for (const char* answer : { "Cancel", "Replace" })
    {
        ed().presetBrowser.onFileChooserResult(folder.getChildFile("Mix.txt"), true);
        ASSERT_TRUE(waitFor([] { return dynamic_cast<juce::AlertWindow*>(frontModal()) != nullptr; }));
        EXPECT_EQ(mix.loadFileAsString(), "old");
        juce::TextButton* button = nullptr;
        for (auto* c : frontModal()->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*>(c); b != nullptr && b->getButtonText() == answer)
                button = b;
        ASSERT_NE(button, nullptr) << answer;
        button->triggerClick();
        ASSERT_TRUE(waitFor([] { return dynamic_cast<juce::AlertWindow*>(frontModal()) == nullptr; })) << [] {
            const auto* modal = frontModal();
            return modal != nullptr ? typeid(*modal).name() : "none";
        }();
        korvale::test::pumpPendingMessages(effectTimeoutMs);
        EXPECT_EQ(mix.loadFileAsString() == "old", juce::String(answer) == "Cancel") << answer;
    }
}

// The A/B copy menu names the live slot first and copies it to the other.
TEST_F(OnDisplay, ABCopyMenuCopiesTheLiveSlot)
{
    for (const bool bLive : { false, true })
    {
        if (processor->getABSlot() != bLive)
            processor->switchAB();
        const juce::String from = bLive ? "B" : "A", to = bLive ? "A" : "B";
        ed().showABCopyMenu();
        EXPECT_EQ(answerMenu(1).joinIntoString("|"), "Copy " + from + " to " + to);
        EXPECT_EQ(readoutText(), "COPIED   " + from + " > " + to);
        EXPECT_EQ(processor->getABSlot(), bLive);
    }
}

// The folder menu lists only folders a preset can be saved into; "New folder..." takes a
// typed folder, and SAVE without one asks for a name.
TEST_F(OnDisplay, FolderMenuOffersSafeFoldersAndANewOne)
{
    for (const char* folder : { "Live", "CON", "Trailing.", "Drums" })
        presetFolder().getChildFile(folder).createDirectory();
    ed().presetSavePage.openSavePage();
    ed().presetSavePage.showFolderMenu();
    ASSERT_TRUE(waitFor([] { return frontModal() != nullptr; }));
    auto* menu = frontModal();
    EXPECT_EQ(menuItemTexts(*menu).joinIntoString("|"),
              "*User (top level)|Vocals|Drums|Bass|Guitars & Keys|Mix Bus|Parallel|Sidechain|Character|Utility|Live|"
              "New folder...");
    menu->keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitFor([this] { return child<juce::TextEditor>("New folder name").isVisible(); }));
    EXPECT_EQ(child<qn01::screen::ScreenChoice>("Preset folder").choiceText, "New folder");

    typeInto(*this, "Preset name", "Kick");
    EXPECT_FALSE(child<juce::TextButton>("SAVE").isEnabled());
    EXPECT_FALSE(ed().presetSavePage.confirmSave());
    EXPECT_EQ(readoutText(), "ENTER A NAME");
    typeInto(*this, "New folder name", "Fresh");
    EXPECT_TRUE(ed().presetSavePage.confirmSave());
    EXPECT_TRUE(presetFolder().getChildFile("Fresh/Kick.qn01preset").existsAsFile());
    EXPECT_EQ(readoutText(), "SAVED   Kick");
}
} // namespace qn01::test
