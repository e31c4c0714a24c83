// The panel's PRESETS page: the list rows, loading from the list, the step buttons and the
// file dialog's answer, the readout's messages with their deadlines, undo after a load, and
// the A/B messages. Real preset files in a temporary HOME. Display cases: run by
// QN02PanelDisplay.UnderXvfb.
#include "QN02PresetPanelSupport.h"
#include "support/ChildAt.h"
#include "ui/screen/ScreenLayout.h"

#include <set>

using qn02::paneltest::PresetPanel;

namespace
{
// "[FACTORY] <n categories> [USER] Drums:2 ... | <last row> | <selected entry's name>".
juce::String describeRows(const qn01::screen::PresetList& list)
{
    juce::String text;
    bool inFactory = false;
    int factoryFolders = 0;
    for (std::size_t i = 0; i + 1 < list.folders.size(); ++i)
    {
        const auto& folder = list.folders[i];
        if (folder.isHeader)
        {
            if (inFactory)
                text << factoryFolders << " ";
            inFactory = folder.name == "FACTORY";
            factoryFolders = 0;
            text << "[" << folder.name << "] ";
        }
        else if (inFactory)
            ++factoryFolders;
        else
            text << folder.name << ":" << static_cast<int>(folder.entries.size()) << " ";
    }
    if (inFactory)
        text << factoryFolders << " ";
    text << "| " << (list.folders.empty() ? juce::String() : list.folders.back().name) << " | ";

    for (const auto& folder : list.folders)
        for (const auto& entry : folder.entries)
            if (entry.presetIndex == list.currentPreset)
                text << entry.name;
    return text;
}
} // namespace

// Headers, category folders and the selection as the page shows them; the last row opens the
// load dialog, one at a time.
TEST(OnDisplay, QN02PanelPresetRows)
{
    KORVALE_REQUIRE_DISPLAY();
    const int factoryCategories = [] {
        std::set<juce::String> categories;
        for (const auto& entry : QN02Processor::getFactoryPresets())
            categories.insert(entry.category);
        return static_cast<int>(categories.size());
    }();
    const juce::String factoryPart = "[FACTORY] " + juce::String(factoryCategories) + " ";
    const struct
    {
        const char* what;
        std::vector<const char*> userFiles;
        const char* load; // a user file, "factory" for the fourth factory preset, or "" for none
        juce::String rows;
    } cases[] = {
        { "factory presets only", {}, "", factoryPart + "| Open file... | " },
        { "the current factory preset",
          {},
          "factory",
          factoryPart + "| Open file... | " + QN02Processor::getFactoryPresets()[3].name },
        { "user presets in folders",
          { "Drums/Kick", "Keys/Soft", "Drums/Snare", "Mine", "Drums/Deep/Low" },
          "Keys/Soft",
          factoryPart + "[USER] User:1 Drums:2 Drums/Deep:1 Keys:1 | Open file... | Soft" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPanel fixture;
        for (const auto* file : c.userFiles)
            fixture.writePreset(file);
        juce::String error;
        if (juce::String(c.load) == "factory")
        {
            ASSERT_TRUE(fixture.processor->loadPreset(QN02Processor::getFactoryPresets()[3], error, nullptr)) << error;
        }
        else if (*c.load != 0)
        {
            const auto file = fixture.presetFolder().getChildFile(juce::String(c.load) + ".qn02preset");
            ASSERT_TRUE(fixture.processor->loadPresetFile(file, error, nullptr)) << error;
        }

        auto& panel = fixture.panel();
        panel.chrome.presetsButton.onClick();
        EXPECT_EQ(describeRows(panel.presetBrowser.presetList), c.rows);
    }

    PresetPanel fixture;
    auto& panel = fixture.panel();
    panel.chrome.presetsButton.onClick();
    panel.presetBrowser.presetList.onChoose(-1, false);
    ASSERT_NE(panel.presetBrowser.activeChooser, nullptr);
    const auto* first = panel.presetBrowser.activeChooser.get();
    panel.presetBrowser.presetList.onChoose(-1, false);
    EXPECT_EQ(panel.presetBrowser.activeChooser.get(), first) << "a second dialog replaced the first";
}

// Each way of loading: what is loaded, the page, the click shield, the message and how long
// it holds, and that the readout then shows STRIKE again (BODY was shown before). A failure
// leaves the sound, the page and BODY as they were.
TEST(OnDisplay, QN02PanelLoadsPresets)
{
    KORVALE_REQUIRE_DISPLAY();
    enum Action
    {
        click,
        doubleClick,
        next,
        previous,
        limitedFromList,
        limitedFromDialog,
        unreadableFromList,
        unreadableFromDialog
    };
    const struct
    {
        Action action;
        const char* loaded; // "<factory n>" or a user preset's name; nullptr: nothing loaded
        int page;
        const char* message; // "<name>" stands for the loaded name, "<path>" for the file's path
        int holdMs;
    } cases[] = {
        { click, "<factory 3>", 4, "PRESET   <name>", 2500 },
        { doubleClick, "<factory 3>", 1, "PRESET   <name>", 2500 },
        { next, "<factory 6>", 4, "PRESET   <name>", 2500 },
        { previous, "<factory 4>", 4, "PRESET   <name>", 2500 },
        { limitedFromList, "Loud", 4, "PRESET   LOUD   (LIMITED)", 2500 },
        { limitedFromDialog, "Loud", 1, "PRESET   LOUD   (LIMITED)", 2500 },
        { unreadableFromList, nullptr, 4, "NOT AN QN-02 PRESET: <path>", 3000 },
        { unreadableFromDialog, nullptr, 4, "NOT AN QN-02 PRESET: <path>", 3000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "action " << c.action);
        PresetPanel fixture;
        // Loud: mix and tail beyond their ranges. Broken: no preset at all.
        const auto loud = fixture.writePreset("Drums/Loud");
        auto loudXml = juce::XmlDocument::parse(loud);
        ASSERT_NE(loudXml, nullptr);
        loudXml->setAttribute("mix", 150);
        loudXml->setAttribute("tail", -40);
        ASSERT_TRUE(loudXml->writeTo(loud));
        const auto broken = fixture.presetFolder().getChildFile("Broken.qn02preset");
        broken.replaceWithText("strike=4");

        auto& processor = *fixture.processor;
        juce::String error;
        ASSERT_TRUE(processor.loadPreset(QN02Processor::getFactoryPresets()[5], error, nullptr)) << error;
        fixture.setPlain("strike", 5.0f);
        const auto soundBefore = processor.parameters.copyState().toXmlString();

        auto& panel = fixture.panel();
        panel.chrome.presetsButton.onClick();
        panel.focusControl(1, false);
        ASSERT_TRUE(panel.readoutText().startsWith("BODY   "));

        switch (c.action)
        {
            case click:
                panel.presetBrowser.presetList.onChoose(3, false);
                break;
            case doubleClick:
                panel.presetBrowser.presetList.onChoose(3, false);
                panel.presetBrowser.presetList.onChoose(3, true);
                break;
            case next:
                panel.presetBrowser.nextPresetButton.onClick();
                break;
            case previous:
                panel.presetBrowser.previousPresetButton.onClick();
                break;
            case limitedFromList:
                panel.presetBrowser.presetList.onChoose(fixture.presetIndex("Loud", false), false);
                break;
            case limitedFromDialog:
                panel.presetBrowser.onFileChooserResult(loud, false);
                break;
            case unreadableFromList:
                panel.presetBrowser.presetList.onChoose(fixture.presetIndex("Broken", false), false);
                break;
            case unreadableFromDialog:
                panel.presetBrowser.onFileChooserResult(broken, false);
                break;
        }

        juce::String name;
        if (c.loaded == nullptr)
            EXPECT_EQ(processor.parameters.copyState().toXmlString(), soundBefore) << "a failed load changed the sound";
        else if (juce::String(c.loaded).startsWith("<factory "))
        {
            const auto& entry = QN02Processor::getFactoryPresets()
                [juce::String(c.loaded).fromFirstOccurrenceOf(" ", false, false).getIntValue()];
            name = entry.name;
            EXPECT_TRUE(processor.isFactoryPreset());
            EXPECT_FALSE(processor.isPresetModified());
        }
        else
        {
            name = c.loaded;
            EXPECT_FLOAT_EQ(fixture.plain("mix"), 100.0f);
            EXPECT_FLOAT_EQ(fixture.plain("tail"), -24.0f);
        }
        EXPECT_EQ(processor.getPresetName(), c.loaded == nullptr ? QN02Processor::getFactoryPresets()[5].name : name);

        const auto message = juce::String(c.message)
                                 .replace("<name>", name.toUpperCase())
                                 .replace("<path>", broken.getFullPathName().toUpperCase());
        EXPECT_EQ(panel.readoutText(), message);
        EXPECT_EQ(panel.getPage(), c.page);
        EXPECT_EQ(panel.presetBrowser.clickShield.isVisible(), c.page == 1);
        if (c.page == 1) // in front of the whole screen, the lock in its corner included
        {
            EXPECT_EQ(korvale::test::childTakingClickAt(panel, ScreenLayout::lock.getCentre()),
                      &panel.presetBrowser.clickShield);
        }
        if (panel.presetBrowser.clickShield.isVisible())
        {
            EXPECT_TRUE(korvale::test::pumpUntil([&] { return ! panel.presetBrowser.clickShield.isVisible(); }, 10000))
                << "the click shield stayed over the screen";
        }

        const auto raised = fixture.now;
        fixture.now = raised + static_cast<juce::uint32>(c.holdMs - 1);
        panel.tick();
        EXPECT_EQ(panel.readoutText(), message);
        fixture.now = raised + static_cast<juce::uint32>(c.holdMs);
        panel.tick();
        EXPECT_TRUE(panel.readoutText().startsWith(c.loaded == nullptr ? "BODY   " : "STRIKE   "))
            << panel.readoutText();
    }
}

// A load from the list is one undo step that brings every sound parameter back, a
// double-click included; redo loads it again.
TEST(OnDisplay, QN02PanelUndoAfterALoad)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const bool doubleClick : { false, true })
    {
        SCOPED_TRACE(doubleClick ? "double-click" : "click");
        PresetPanel fixture;
        auto& processor = *fixture.processor;
        qn02::test::setUnusualValues(processor);
        processor.undoManager.clearUndoHistory();
        auto& panel = fixture.panel();
        panel.chrome.presetsButton.onClick();

        panel.presetBrowser.presetList.onChoose(7, false);
        if (doubleClick)
            panel.presetBrowser.presetList.onChoose(7, true);
        ASSERT_EQ(processor.getPresetName(), QN02Processor::getFactoryPresets()[7].name);
        EXPECT_EQ(fixture.undoSteps(), 1);

        panel.tick();
        panel.chrome.undoButton.onClick();
        for (const auto& [id, value] : qn02::test::unusualValues())
        {
            if (qn02::test::isSoundParameter(id))
            {
                EXPECT_FLOAT_EQ(fixture.plain(id), value) << id;
            }
        }
        EXPECT_EQ(processor.getPresetName(), "");
        panel.chrome.redoButton.onClick();
        EXPECT_EQ(processor.getPresetName(), QN02Processor::getFactoryPresets()[7].name);
    }
}

// A click on A/B switches and names the slot now heard; a right click copies the slot heard
// into the other one at once. Each message holds 1500 ms.
TEST(OnDisplay, QN02PanelABMessages)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        int switchesBefore;
        bool copy;
        const char* message;
        int slot; // heard afterwards
    } cases[] = {
        { 0, false, "COMPARE   B", 1 },
        { 1, false, "COMPARE   A", 0 },
        { 0, true, "COPIED   A > B", 0 },
        { 1, true, "COPIED   B > A", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.switchesBefore << (c.copy ? " then copy" : " then switch"));
        PresetPanel fixture;
        auto& panel = fixture.panel();
        for (int i = 0; i < c.switchesBefore; ++i)
            panel.chrome.abButton.onClick();
        fixture.setPlain("strike", 6.0f);
        if (c.copy)
            panel.chrome.abButton.onRightClick();
        else
            panel.chrome.abButton.onClick();
        EXPECT_EQ(panel.readoutText(), c.message);
        EXPECT_EQ(fixture.processor->getABSlot(), c.slot);
        if (c.copy)
        {
            // The other slot now holds the sound heard: switching to it keeps strike.
            panel.chrome.abButton.onClick();
            EXPECT_FLOAT_EQ(fixture.plain("strike"), 6.0f);
        }
        fixture.now += 1500;
        panel.tick();
        EXPECT_TRUE(panel.readoutText().startsWith("STRIKE   ")) << panel.readoutText();
    }
}
