// The panel's saving: the SAVE PRESET page with its two-press replace, the Save icon and its
// menu, hostile preset identities from a restored project, the folder menu and the file
// dialog's answer with its replace question. Real files in a temporary HOME. Display cases:
// run by QN02PanelDisplay.UnderXvfb.
#include "QN02PresetPanelSupport.h"
#include "ui/editor/PresetMenus.h"

using qn02::paneltest::PresetPanel;

namespace
{
struct Step
{
    enum Kind
    {
        name,      // type text into the name field
        folder,    // choose text in the folder menu ("" for the top level)
        newFolder, // choose "New folder..." and type text
        press,     // Return in the name field; message is what the readout then shows
        cancel,
        escape,
        saveIcon
    };
    Kind kind;
    const char* text = "";
    const char* message = nullptr;
};

void run(PresetPanel& fixture, const Step& step)
{
    auto& panel = fixture.panel();
    const auto type = [](qn01::screen::ScreenTextField& field, const juce::String& text) {
        field.setText(text, false);
        field.onTextChange();
    };
    switch (step.kind)
    {
        case Step::name:
            type(panel.presetSavePage.nameField, step.text);
            break;
        case Step::folder:
            panel.presetSavePage.onFolderMenuResult(
                { *step.text == 0 ? qn01::FolderMenuChoice::Kind::topLevel : qn01::FolderMenuChoice::Kind::folder,
                  step.text });
            break;
        case Step::newFolder:
            panel.presetSavePage.onFolderMenuResult({ qn01::FolderMenuChoice::Kind::newFolder, {} });
            EXPECT_TRUE(panel.presetSavePage.newFolderField.isVisible());
            EXPECT_EQ(panel.presetSavePage.folderChoice.choiceText, "New folder");
            type(panel.presetSavePage.newFolderField, step.text);
            break;
        case Step::press:
            panel.presetSavePage.nameField.onReturnKey();
            EXPECT_EQ(panel.readoutText(), step.message);
            break;
        case Step::cancel:
            panel.presetSavePage.cancelAction.onClick();
            break;
        case Step::escape:
            panel.presetSavePage.newFolderField.onEscapeKey();
            break;
        case Step::saveIcon:
            panel.chrome.saveButton.onClick();
            break;
    }
    if (panel.getPage() != QN02RackPanel::savePresetPage)
    {
        EXPECT_EQ(panel.presetSavePage.saveForm.pendingReplaceFile, juce::File())
            << "a replace stays armed off the save page";
    }
}
} // namespace

// Runs of user actions on the save page, from the Save icon on, with Drums/Kick and
// Drums/Snare existing (strike 0) and the sound at strike 7: the messages after each SAVE,
// and at the end the preset files and what Kick holds.
TEST(OnDisplay, QN02PanelSaveSequences)
{
    KORVALE_REQUIRE_DISPLAY();
    const juce::String ask = "?   SAVE AGAIN TO CONFIRM";
    const struct
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<const char*> added; // preset files new after the run
        double kickStrike;
    } cases[] = {
        { "empty name", { { Step::name, "" }, { Step::press, "", "ENTER A NAME" } }, {}, 0.0 },
        { "blank name", { { Step::name, "   " }, { Step::press, "", "ENTER A NAME" } }, {}, 0.0 },
        { "new folder without a name",
          { { Step::newFolder, " " }, { Step::name, "Kick" }, { Step::press, "", "ENTER A NAME" } },
          {},
          0.0 },
        { "a new folder",
          { { Step::newFolder, "Loops" }, { Step::name, " Groove " }, { Step::press, "", "SAVED   GROOVE" } },
          { "Loops/Groove" },
          0.0 },
        { "a new name", { { Step::name, "Fresh" }, { Step::press, "", "SAVED   FRESH" } }, { "Fresh" }, 0.0 },
        { "replacing takes two presses",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::press, "", "SAVED   KICK" } },
          {},
          7.0 },
        { "another name re-arms",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::name, "Snare" },
            { Step::press, "", "REPLACE SNARE?   SAVE AGAIN TO CONFIRM" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::press, "", "SAVED   KICK" } },
          {},
          7.0 },
        { "another folder re-arms",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::folder, "" },
            { Step::folder, "Drums" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" } },
          {},
          0.0 },
        { "CANCEL disarms",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::cancel },
            { Step::saveIcon },
            { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" } },
          {},
          0.0 },
        { "Escape disarms",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::escape },
            { Step::saveIcon },
            { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" } },
          {},
          0.0 },
        { "the Save icon disarms",
          { { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" },
            { Step::saveIcon },
            { Step::saveIcon },
            { Step::folder, "Drums" },
            { Step::name, "Kick" },
            { Step::press, "", "REPLACE KICK?   SAVE AGAIN TO CONFIRM" } },
          {},
          0.0 },
        { "dots", { { Step::name, ".." }, { Step::press, "", "ENTER A NAME" } }, {}, 0.0 },
        { "a device name", { { Step::name, "CON" }, { Step::press, "", "ENTER A NAME" } }, {}, 0.0 },
        { "a climbing new folder",
          { { Step::newFolder, "../.." }, { Step::name, "Out" }, { Step::press, "", "ENTER A NAME" } },
          {},
          0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPanel fixture;
        const auto kick = fixture.writePreset("Drums/Kick");
        fixture.writePreset("Drums/Snare");
        const auto before = fixture.presetFilesUnderHome();
        fixture.setPlain("strike", 7.0f);
        auto& panel = fixture.panel();
        panel.setPage(2);
        panel.chrome.saveButton.onClick();
        ASSERT_EQ(panel.getPage(), 6);
        EXPECT_EQ(panel.presetSavePage.nameField.getText(), "New Preset");

        bool saved = false;
        for (const auto& step : c.steps)
        {
            run(fixture, step);
            saved = saved || juce::String(step.message).startsWith("SAVED");
        }
        EXPECT_EQ(panel.getPage(), saved ? 4 : 6);

        auto expected = before;
        for (const auto* added : c.added)
            expected.add(".config/Korvale Audio/QN-02/Presets/" + juce::String(added) + ".qn02preset");
        expected.sort(false);
        EXPECT_EQ(fixture.presetFilesUnderHome().joinIntoString(", "), expected.joinIntoString(", "));
        EXPECT_EQ(PresetPanel::strikeIn(kick), c.kickStrike);
    }
}

// A preset identity as a project restores it (free text), and what the Save icon makes of
// it: the page's name and folder, or the "Save over" menu for a user preset file it may
// replace. SAVE then writes inside the preset folder only; a file outside stays.
TEST(OnDisplay, QN02PanelSaveIconWithRestoredIdentities)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        const char* what;
        const char* name;
        const char* category;
        bool factory;
        const char* file;      // "<outside>", "<kick>" or ""
        const char* shownName; // nullptr: the menu is offered instead of the page
        const char* shownFolder;
        const char* written; // relative to the preset folder
    } cases[] = {
        { "a factory preset", "Punch", "Kick", true, "", "Punch", "Kick", "Kick/Punch" },
        { "a user preset it may replace", "Kick", "Drums", false, "<kick>", nullptr, nullptr, "Drums/Kick" },
        { "a file outside the folder", "Victim", "Documents", false, "<outside>", "Victim", "Documents",
          "Documents/Victim" },
        { "a climbing name and category", "../../Victim", "../..", false, "<outside>", "....Victim", "User (top level)",
          "....Victim" },
        { "a climbing category", "Kick", "Drums/../../..", false, "", "Kick", "User (top level)", "Kick" },
        { "an absolute category", "Kick", "/etc", false, "", "Kick", "User (top level)", "Kick" },
        { "a device name", "CON", "Drums", false, "", "New Preset", "Drums", "Drums/New Preset" },
        { "line breaks and tabs", "Kick\nTwo\tA", "Drums", false, "", "Kick Two A", "Drums", "Drums/Kick Two A" },
        { "a user preset at the top", "Mine", "User", false, "", "Mine", "User (top level)", "Mine" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPanel fixture;
        const auto kick = fixture.writePreset("Drums/Kick");
        const auto outside = fixture.home.path().getChildFile("Documents/Victim.qn02preset");
        outside.getParentDirectory().createDirectory();
        outside.replaceWithText("precious");

        juce::XmlElement document("QN02State");
        document.setAttribute("presetName", c.name);
        document.setAttribute("presetCategory", c.category);
        document.setAttribute("presetFactory", c.factory ? "1" : "0");
        const juce::String file = c.file;
        document.setAttribute("presetFile", file == "<kick>"      ? kick.getFullPathName()
                                            : file == "<outside>" ? outside.getFullPathName()
                                                                  : juce::String());
        korvale::test::restore(*fixture.processor, korvale::test::stateBlob(document));
        fixture.setPlain("strike", 7.0f);

        auto& panel = fixture.panel();
        panel.setPage(3);
        panel.chrome.saveButton.onClick();
        if (c.shownName == nullptr)
        {
            EXPECT_EQ(panel.getPage(), 3);
            ASSERT_TRUE(qn02::paneltest::waitForMenu()) << "no Save over menu";
            EXPECT_EQ(qn02::paneltest::openMenuItems().joinIntoString("|"), "Save over \"Kick\"|Save As...");
            ASSERT_TRUE(qn02::paneltest::chooseMenuItem("Save over \"Kick\""));
            ASSERT_TRUE(korvale::test::pumpUntil([&] { return PresetPanel::strikeIn(kick) == 7.0; }, 10000));
            EXPECT_EQ(panel.readoutText(), "SAVED   KICK");
        }
        else
        {
            ASSERT_EQ(panel.getPage(), 6);
            EXPECT_EQ(panel.presetSavePage.nameField.getText(), c.shownName);
            EXPECT_EQ(panel.presetSavePage.folderChoice.choiceText, c.shownFolder);
            panel.presetSavePage.nameField.onReturnKey();
            EXPECT_TRUE(panel.readoutText().startsWith("SAVED   ")) << panel.readoutText();
        }
        const auto written = fixture.presetFolder().getChildFile(juce::String(c.written) + ".qn02preset");
        EXPECT_EQ(PresetPanel::strikeIn(written), 7.0);
        EXPECT_EQ(outside.loadFileAsString(), "precious");
        for (const auto& path : fixture.presetFilesUnderHome())
        {
            if (path != "Documents/Victim.qn02preset")
            {
                EXPECT_TRUE(path.startsWith(".config/Korvale Audio/QN-02/Presets/")) << path;
            }
        }
    }
}

// "Save over" asks the processor for the file again when it is chosen: when the preset's file
// became one it may not replace while the menu was open, the SAVE PRESET page opens instead.
TEST(OnDisplay, QN02PanelSaveOverOpensThePageWhenTheFileWentWhileTheMenuWasOpen)
{
    KORVALE_REQUIRE_DISPLAY();
    PresetPanel fixture;
    const auto kick = fixture.writePreset("Drums/Kick");
    juce::String error;
    ASSERT_TRUE(fixture.processor->loadPresetFile(kick, error, nullptr)) << error;
    ASSERT_EQ(fixture.processor->getPresetFile(), kick);
    auto& panel = fixture.panel();
    panel.setPage(3);

    juce::XmlElement document("QN02State");
    document.setAttribute("presetName", "Kick");
    document.setAttribute("presetCategory", "Drums");
    document.setAttribute("presetFactory", "0");
    document.setAttribute("presetFile",
                          fixture.home.path().getChildFile("Elsewhere/Kick.qn02preset").getFullPathName());
    korvale::test::restore(*fixture.processor, korvale::test::stateBlob(document));
    ASSERT_EQ(fixture.processor->getPresetFile(), juce::File());

    panel.presetSavePage.onSavePopupResult(qn01::saveOverItem);
    EXPECT_EQ(panel.getPage(), 6);
    EXPECT_EQ(panel.presetSavePage.nameField.getText(), "Kick");
}

// The folder menu: "User (top level)", the factory categories, then the user preset folder's
// own sub-folders once each (safe names only), "New folder..."; a choice sets the folder.
TEST(OnDisplay, QN02PanelFolderMenu)
{
    KORVALE_REQUIRE_DISPLAY();
    PresetPanel fixture;
    for (const auto* folder : { "Drums", "Kick", "Zed", "Vocals", "dots.", "Bass" })
        fixture.presetFolder().getChildFile(folder).createDirectory();
    auto& panel = fixture.panel();
    panel.chrome.saveButton.onClick();
    panel.presetSavePage.folderChoice.onClick();
    ASSERT_TRUE(qn02::paneltest::waitForMenu());

    juce::StringArray expected { "User (top level)" };
    expected.addArray(QN02Processor::getPresetCategories());
    expected.addArray(juce::StringArray { "Drums", "Vocals", "Zed", "New folder..." });
    EXPECT_EQ(qn02::paneltest::openMenuItems().joinIntoString("|"), expected.joinIntoString("|"));

    ASSERT_TRUE(qn02::paneltest::chooseMenuItem("Vocals"));
    ASSERT_TRUE(
        korvale::test::pumpUntil([&] { return panel.presetSavePage.folderChoice.choiceText == "Vocals"; }, 10000));
    panel.presetSavePage.nameField.setText("Lead", false);
    panel.presetSavePage.nameField.onTextChange();
    EXPECT_EQ(panel.presetSavePage.getSaveTargetFile(), fixture.presetFolder().getChildFile("Vocals/Lead.qn02preset"));
    EXPECT_EQ(panel.presetSavePage.saveAction.getButtonText(), "SAVE");
    fixture.writePreset("Vocals/Lead");
    panel.presetSavePage.nameField.onTextChange();
    EXPECT_EQ(panel.presetSavePage.saveAction.getButtonText(), "REPLACE");
}

// The save dialog's answer: a new name is written; a name typed without the extension that
// names an existing preset asks first, and Cancel writes nothing while Replace writes; a
// failed write says why.
TEST(OnDisplay, QN02PanelSaveDialogAnswer)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        const char* chosen; // relative to the preset folder
        const char* answer; // the alert's button, nullptr: no alert expected
        bool written;
        const char* message;
    } cases[] = {
        { "Fresh.qn02preset", nullptr, true, "SAVED   FRESH" }, { "Fresh", nullptr, true, "SAVED   FRESH" },
        { "Kick.qn02preset", nullptr, true, "SAVED   KICK" },   { "Kick", "Cancel", false, "" },
        { "Kick.txt", "Replace", true, "SAVED   KICK" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        PresetPanel fixture;
        const auto kick = fixture.writePreset("Kick");
        fixture.setPlain("strike", 7.0f);
        auto& panel = fixture.panel();
        panel.setPage(1);
        panel.focusControl(0, false);
        const auto shownBefore = panel.readoutText();

        panel.presetBrowser.onFileChooserResult(fixture.presetFolder().getChildFile(c.chosen), true);
        auto* alert =
            dynamic_cast<juce::AlertWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        ASSERT_EQ(alert != nullptr, c.answer != nullptr);
        if (alert != nullptr)
        {
            EXPECT_EQ(alert->getName(), "Replace preset?");
            EXPECT_EQ(PresetPanel::strikeIn(kick), 0.0) << "written before the answer";
            // The answer reaches the panel as a message of its own.
            alert->exitModalState(c.written ? 1 : 0);
            if (c.written)
                korvale::test::pumpUntil([&] { return PresetPanel::strikeIn(kick) == 7.0; }, 10000);
            else
                korvale::test::pumpPendingMessages(5000);
        }
        const auto chosen = fixture.presetFolder().getChildFile(c.chosen);
        EXPECT_EQ(PresetPanel::strikeIn(chosen.withFileExtension(".qn02preset")), c.written ? 7.0 : 0.0);
        EXPECT_EQ(chosen.existsAsFile(), chosen.hasFileExtension(".qn02preset") && c.written)
            << "the extension was not put right";
        EXPECT_EQ(panel.readoutText(), *c.message == 0 ? shownBefore : juce::String(c.message));
        EXPECT_EQ(panel.getPage(), 1);
    }

    // A file the processor refuses to write: the error upper-cased, for 3000 ms.
    PresetPanel fixture;
    auto& panel = fixture.panel();
    const auto blocked = fixture.home.path().getChildFile("Blocked");
    blocked.replaceWithText("a file where a folder should be");
    panel.presetBrowser.writePresetFile(blocked.getChildFile("Mine.qn02preset"));
    EXPECT_EQ(panel.readoutText(),
              ("Could not write " + blocked.getChildFile("Mine.qn02preset").getFullPathName()).toUpperCase());
    fixture.now += 2999;
    panel.tick();
    EXPECT_TRUE(panel.readoutText().startsWith("COULD NOT WRITE"));
    fixture.now += 1;
    panel.tick();
    EXPECT_TRUE(panel.readoutText().startsWith("STRIKE   "));
}
