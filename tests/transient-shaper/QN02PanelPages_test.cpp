// Pages, navigation, the lock, the readout's messages and the open-editor count.
#include "QN02PanelTestSupport.h"

using qn02::paneltest::OpenPanel;

// A new panel starts on the page the processor keeps and shows STRIKE; two panels of one
// instance count as two, and the analysis stays on until the last one closes.
TEST(OnDisplay, QN02PanelOpenEditorsKeepTheAnalysisOn)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& analysis = fixture.processor->analysis;
    fixture.processor->editorPage.store(2);
    auto first = std::make_unique<QN02RackPanel>(*fixture.processor);
    EXPECT_EQ(first->getPage(), 2);
    EXPECT_EQ(first->readoutText(), "STRIKE   0.0 dB");
    EXPECT_EQ(analysis.editorCount.load(), 1);
    EXPECT_TRUE(analysis.active.load());

    auto second = std::make_unique<QN02RackPanel>(*fixture.processor);
    EXPECT_EQ(analysis.editorCount.load(), 2);
    first.reset();
    EXPECT_EQ(analysis.editorCount.load(), 1);
    EXPECT_TRUE(analysis.active.load());
    second.reset();
    EXPECT_EQ(analysis.editorCount.load(), 0);
    EXPECT_FALSE(analysis.active.load());
}

// Arrows, marks and icons move between pages; pages outside 0..6 are clamped; the main
// page reaches the processor.
TEST(OnDisplay, QN02PanelNavigation)
{
    KORVALE_REQUIRE_DISPLAY();
    enum Action
    {
        previous,
        next,
        presets,
        about,
        save,
        cancel,
        mark2,
        set9,
        setMinus2
    };
    const struct
    {
        int start;
        Action action;
        int page;
        int stored; // the processor's page afterwards
    } cases[] = {
        { 1, previous, 0, 0 }, { 1, next, 2, 2 },  { 3, next, 0, 0 },      { 0, previous, 3, 3 },
        { 5, previous, 1, 1 }, { 5, next, 1, 1 },  { 1, presets, 4, 1 },   { 4, presets, 1, 1 },
        { 1, about, 5, 1 },    { 5, about, 1, 1 }, { 1, save, 6, 1 },      { 6, cancel, 4, 1 },
        { 1, mark2, 2, 2 },    { 1, set9, 6, 1 },  { 1, setMinus2, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " action " << c.action);
        OpenPanel fixture;
        auto& panel = fixture.open();
        panel.setPage(1);
        panel.setPage(c.start);
        switch (c.action)
        {
            case previous:
                panel.chrome.previousPageButton.onClick();
                break;
            case next:
                panel.chrome.nextPageButton.onClick();
                break;
            case presets:
                panel.chrome.presetsButton.onClick();
                break;
            case about:
                panel.chrome.aboutButton.onClick();
                break;
            case save:
                panel.chrome.saveButton.onClick();
                break;
            case cancel:
                panel.presetSavePage.cancelAction.onClick();
                break;
            case mark2:
                panel.chrome.navMarks[2]->onClick();
                break;
            case set9:
                panel.setPage(9);
                break;
            case setMinus2:
                panel.setPage(-2);
                break;
        }
        EXPECT_EQ(panel.getPage(), c.page);
        EXPECT_EQ(fixture.processor->editorPage.load(), c.stored);
        EXPECT_EQ(panel.presetBrowser.presetList.isVisible(), c.page == 4);
        EXPECT_EQ(panel.chrome.windowSizeChoice.isVisible(), c.page == 5);
        EXPECT_EQ(panel.chrome.manualLink.isVisible(), c.page == 5);
        EXPECT_EQ(panel.presetSavePage.nameField.isVisible(), c.page == 6);
        EXPECT_EQ(qn02::paneltest::child<qn01::screen::ScreenToggle>(panel, "Safety clip").isVisible(), c.page == 3);
        EXPECT_EQ(qn02::paneltest::child<qn01::screen::ScreenSetting>(panel, "Sensitivity").isVisible(), c.page == 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(panel.chrome.navMarks[static_cast<std::size_t>(i)]->lit, c.page == i);
    }
}

// Touching a control shows its page unless the screen is locked; the lock and the page
// follow the processor on the next tick (a restored state), except away from the preset,
// about and save pages.
TEST(OnDisplay, QN02PanelLockAndPageFollow)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    panel.setPage(0);

    panel.chrome.lockButton.setToggleState(true, juce::dontSendNotification);
    panel.chrome.lockButton.onClick();
    EXPECT_TRUE(fixture.processor->editorPageLocked.load());
    qn02::paneltest::dragUp(qn02::paneltest::knob(panel, 1), 30.0f);
    EXPECT_EQ(panel.getPage(), 0);
    EXPECT_TRUE(panel.readoutText().startsWith("BODY   "));

    panel.chrome.lockButton.setToggleState(false, juce::dontSendNotification);
    panel.chrome.lockButton.onClick();
    qn02::paneltest::dragUp(qn02::paneltest::knob(panel, 1), 30.0f);
    EXPECT_EQ(panel.getPage(), 1);

    fixture.processor->editorPageLocked.store(true);
    fixture.processor->editorPage.store(3);
    panel.tick();
    EXPECT_TRUE(panel.chrome.lockButton.getToggleState());
    EXPECT_EQ(panel.getPage(), 3);

    panel.setPage(4);
    fixture.processor->editorPage.store(2);
    panel.tick();
    EXPECT_EQ(panel.getPage(), 4);
}

// A message holds the readout until its deadline although every tick refreshes the line,
// also across the millisecond counter's wrap; touching a control ends it at once.
TEST(OnDisplay, QN02PanelMessagesOutliveTheTickRefresh)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        juce::uint32 raisedAt;
        bool touchControl;
    } cases[] = {
        { 1000u, false },       { 0x7fffff00u, false }, { 0xffffff00u, false }, // the deadline lies past the wrap
        { 0xfffffa00u, false }, { 5000u, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "raised at " << c.raisedAt << (c.touchControl ? ", then a touch" : ""));
        OpenPanel fixture;
        auto& panel = fixture.open();
        juce::uint32 now = c.raisedAt;
        panel.clocks.milliseconds = [&now] { return now; };

        panel.chrome.abButton.onClick();
        EXPECT_EQ(panel.readoutText(), "COMPARE   B");
        if (c.touchControl)
        {
            qn02::paneltest::dragUp(qn02::paneltest::knob(panel, 0), 10.0f);
            EXPECT_TRUE(panel.readoutText().startsWith("STRIKE   "));
            continue;
        }
        for (juce::uint32 step : { 1u, 700u, 1499u })
        {
            now = c.raisedAt + step;
            panel.tick();
            EXPECT_EQ(panel.readoutText(), "COMPARE   B") << step << " ms after";
        }
        now = c.raisedAt + 1500u;
        panel.tick();
        EXPECT_EQ(panel.readoutText(), "STRIKE   0.0 dB");

        // With no message pending, the readout keeps following the parameters, whatever the
        // counter reads.
        for (juce::uint32 later : { 0x80000000u, 0xfffffff0u, 3u })
        {
            now = later;
            fixture.setPlain("strike", 3.0f);
            panel.tick();
            EXPECT_EQ(panel.readoutText(), "STRIKE   3.0 dB") << "counter at " << later;
            fixture.setPlain("strike", 0.0f);
            panel.tick();
            EXPECT_EQ(panel.readoutText(), "STRIKE   0.0 dB") << "counter at " << later;
        }
    }
}

// The undo and redo icons show what the undo manager can do, and run it.
TEST(OnDisplay, QN02PanelUndoRedoIcons)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    fixture.processor->undoManager.clearUndoHistory();
    panel.tick();
    EXPECT_FALSE(panel.chrome.undoButton.isEnabled());
    EXPECT_FALSE(panel.chrome.redoButton.isEnabled());

    qn02::paneltest::dragUp(qn02::paneltest::knob(panel, 0), 30.0f);
    const float dragged = fixture.plain("strike");
    panel.tick();
    EXPECT_TRUE(panel.chrome.undoButton.isEnabled());
    panel.chrome.undoButton.onClick();
    EXPECT_FLOAT_EQ(fixture.plain("strike"), 0.0f);
    panel.tick();
    EXPECT_TRUE(panel.chrome.redoButton.isEnabled());
    EXPECT_EQ(panel.readoutText(), "STRIKE   0.0 dB");
    panel.chrome.redoButton.onClick();
    EXPECT_FLOAT_EQ(fixture.plain("strike"), dragged);
}
