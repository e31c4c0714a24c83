// The QN-01 editor's window size and VU reference, in process.
#include "QN01EditorTestSupport.h"

namespace qn01::test
{
namespace
{
// The open menu's item texts, the ticked one marked by a leading "*", then Escape.
juce::String dismissMenu()
{
    if (! waitFor([] { return frontModal() != nullptr; }))
        return "no menu";
    auto* menu = frontModal();
    const auto texts = menuItemTexts(*menu);
    juce::PopupMenu::dismissAllActiveMenus();
    waitFor([] { return frontModal() == nullptr; });
    korvale::test::pumpPendingMessages(effectTimeoutMs);
    return texts.joinIntoString("|");
}
} // namespace

// The framework scale is the window size times the host's scale (0 and below count as 1).
TEST_F(OnDisplay, HostScaleTimesWindowSizeReachesTheFramework)
{
    struct Row
    {
        float windowSize, hostScale, expected;
    };
    const Row rows[] = { { 1.25f, 1.5f, 1.875f }, { 1.0f, 0.0f, 1.0f }, { 2.0f, -3.0f, 2.0f }, { 0.75f, 2.0f, 1.5f } };
    for (const auto& row : rows)
    {
        ed().applyWindowSize(row.windowSize);
        ed().setScaleFactor(row.hostScale);
        EXPECT_FLOAT_EQ(ed().getTransform().mat00, row.expected) << row.windowSize << " x " << row.hostScale;
        EXPECT_EQ(child<qn01::screen::ScreenChoice>("Window size").choiceText,
                  juce::String(juce::roundToInt(row.windowSize * 100)) + " %");
    }
}

// A choice (even the ticked one) is kept by the processor, written to the settings file and
// reported; the menu ticks it; a value stored by a restored project is followed within two ticks.
TEST_F(OnDisplay, WindowSizeChoicesAreKeptWrittenAndFollowed)
{
    const auto settings = QN01Processor::openSettingsFile()->getFile();
    ed().applyWindowSize(1.0f);
    ASSERT_TRUE(settings.deleteFile());
    ed().applyWindowSize(1.0f);
    EXPECT_TRUE(settings.existsAsFile());
    EXPECT_EQ(readoutText(), "WINDOW SIZE   100 %");

    ed().applyWindowSize(1.5f);
    EXPECT_EQ(processor->editorScale.load(), 1.5f);
    EXPECT_EQ(QN01Processor::openSettingsFile()->getValue("windowSize"), "1.5");
    EXPECT_EQ(readoutText(), "WINDOW SIZE   150 %");
    ed().showWindowSizeMenu();
    EXPECT_EQ(dismissMenu(), "Window size|75 %|100 %|125 %|*150 %|200 %");

    processor->editorScale.store(2.0f);
    tickTwice();
    EXPECT_FLOAT_EQ(ed().getTransform().mat00, 2.0f);
    EXPECT_EQ(child<qn01::screen::ScreenChoice>("Window size").choiceText, "200 %");
}

// The VU reference menu, a snapped odd value and a stored one followed within two ticks.
TEST_F(OnDisplay, VuReferenceMenuSnapsAndFollows)
{
    ed().setPage(QN01Editor::meterPage);
    auto& choice = child<qn01::screen::ScreenChoice>("VU reference");

    ed().setVuReference(-12.0f);
    EXPECT_EQ(processor->vuReference.load(), -18.0f);
    EXPECT_EQ(choice.choiceText, "0 VU = -18 dBFS");
    ed().showVuReferenceMenu();
    EXPECT_EQ(dismissMenu(), "VU reference (0 VU)|*-18 dBFS  (default)|-14 dBFS|-10 dBFS|-8 dBFS");

    ed().showVuReferenceMenu();
    ASSERT_TRUE(waitFor([] { return frontModal() != nullptr; }));
    for (int i = 0; i < 2; ++i) // past the header
        frontModal()->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    frontModal()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitFor([this] { return readoutText() == "VU REFERENCE   0 VU = -14 dBFS"; }));
    EXPECT_EQ(processor->vuReference.load(), -14.0f);

    processor->vuReference.store(-8.0f);
    tickTwice();
    EXPECT_EQ(choice.choiceText, "0 VU = -8 dBFS");
}

// A right press opens the window-size menu only when it starts on the faceplate itself; on a
// knob it opens value entry, on the A/B button the copy menu.
TEST_F(OnDisplay, RightPressOpensTheWindowSizeMenuOnlyOnTheFaceplate)
{
    juce::Component* abButton = nullptr;
    for (auto* c : ed().getChildren())
        if (c->getName() == "A/B" || dynamic_cast<qn01::screen::ABButton*>(c) != nullptr)
            abButton = c;
    ASSERT_NE(abButton, nullptr);
    struct Row
    {
        juce::Component* target;
        const char* menu;
    };
    const Row rows[] = {
        { &ed(), "Window size|75 %|100 %|*125 %|150 %|200 %" },
        { &knob("Ratio"), "value entry" },
        { abButton, "Copy A to B" },
    };
    ed().applyWindowSize(1.25f);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    for (const auto& row : rows)
    {
        const auto at = row.target->getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent press(source, at, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 0.0f,
                                     0.0f, 0.0f, 0.0f, 0.0f, row.target, row.target, juce::Time::getCurrentTime(), at,
                                     juce::Time::getCurrentTime(), 1, false);
        row.target->mouseDown(press);
        // Menus are built while the press is handled: whatever opened is open now.
        const auto* modal = frontModal();
        const bool menuOpen = modal != nullptr && juce::String(typeid(*modal).name()).contains("MenuWindow");
        auto& entry = child<juce::Label>("Gain value entry");
        const juce::String shown = menuOpen ? dismissMenu() : entry.isBeingEdited() ? "value entry" : "nothing";
        entry.hideEditor(true);
        EXPECT_EQ(shown, row.menu) << row.target->getName();
    }
}

// The editor's own menus answered after the editor closed change nothing.
TEST_F(OnDisplay, MenusAnsweredAfterTheEditorClosedChangeNothing)
{
    const std::function<void(QN01Editor&)> openers[] = {
        [](QN01Editor& e) { e.showVuReferenceMenu(); },
        [](QN01Editor& e) { e.showABCopyMenu(); },
        [](QN01Editor& e) { e.showWindowSizeMenu(); },
    };
    for (const auto& openMenu : openers)
    {
        open();
        openMenu(ed());
        ASSERT_TRUE(waitFor([] { return frontModal() != nullptr; }));
        auto* menu = frontModal();
        close();
        for (int i = 0; i < 2; ++i)
            menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(waitFor([] { return frontModal() == nullptr; }));
        korvale::test::pumpPendingMessages(effectTimeoutMs);
        EXPECT_EQ(processor->vuReference.load(), -18.0f);
        EXPECT_EQ(processor->getEditorScale(), 1.0f);
        EXPECT_FALSE(processor->getABSlot());
    }
}
} // namespace qn01::test
