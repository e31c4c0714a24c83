// The editor's window size: the user scale from the processor, the host scale, a choice from
// the menu and a scale restored while the editor is open.
#include "QN02PanelTestSupport.h"

#include "shared/SettingsFile.h"

namespace
{
struct OpenEditor
{
    OpenEditor()
    {
        qn02::paneltest::useProcessKnobCache();
        processor = std::make_unique<QN02Processor>();
    }
    ~OpenEditor() { editor.reset(); }

    QN02Editor& open()
    {
        editor = std::make_unique<QN02Editor>(*processor);
        return *editor;
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<QN02Processor> processor;
    std::unique_ptr<QN02Editor> editor;
};

float storedSetting()
{
    auto settings = QN02Processor::openSettingsFile();
    return settings != nullptr ? static_cast<float>(settings->getDoubleValue("windowSize", 0.0)) : 0.0f;
}
} // namespace

// The host scale multiplies the user scale; a host scale of 0 or less counts as 1.
TEST(OnDisplay, QN02EditorScalesByUserAndHostScale)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        float stored;
        float host;
        float effective;
        const char* choice;
    } cases[] = {
        { 1.0f, 1.0f, 1.0f, "100 %" },  { 1.5f, 1.0f, 1.5f, "150 %" },   { 0.75f, 2.0f, 1.5f, "75 %" },
        { 2.0f, 1.25f, 2.5f, "200 %" }, { 1.25f, 0.0f, 1.25f, "125 %" }, { 1.0f, -2.0f, 1.0f, "100 %" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stored << " x host " << c.host);
        OpenEditor fixture;
        fixture.processor->editorScale.store(c.stored);
        auto& editor = fixture.open();
        editor.setScaleFactor(c.host);
        EXPECT_FLOAT_EQ(editor.getTransform().mat00, c.effective);
        EXPECT_EQ(editor.getPanel().chrome.windowSizeChoice.choiceText, c.choice);
        EXPECT_EQ(editor.getWidth(), QN02RackPanel::panelWidth);
        EXPECT_EQ(editor.getPanel().getBounds(), editor.getLocalBounds());
    }
}

// Choosing 150 % keeps it in the processor and the settings file, shows it for two seconds
// and ticks it in the next menu; a dismissed menu changes nothing.
TEST(OnDisplay, QN02EditorWindowSizeChoice)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenEditor fixture;
    auto& editor = fixture.open();
    auto& panel = editor.getPanel();
    juce::uint32 now = 10000;
    panel.clocks.milliseconds = [&now] { return now; };
    editor.setScaleFactor(1.1f);

    editor.applyWindowSize(0);
    EXPECT_FLOAT_EQ(editor.getUserScale(), 1.0f);
    editor.applyWindowSize(4);
    EXPECT_FLOAT_EQ(editor.getUserScale(), 1.5f);
    EXPECT_FLOAT_EQ(fixture.processor->editorScale.load(), 1.5f);
    EXPECT_FLOAT_EQ(storedSetting(), 1.5f);
    EXPECT_NEAR(editor.getTransform().mat00, 1.65f, 1e-5f);
    EXPECT_EQ(panel.readoutText(), "WINDOW SIZE   150 %");
    now += 1999;
    panel.tick();
    EXPECT_EQ(panel.readoutText(), "WINDOW SIZE   150 %");
    now += 1;
    panel.tick();
    EXPECT_EQ(panel.readoutText(), "STRIKE   0.0 dB");
}

// A state restored while the editor is open moves it on the next tick; 0.001 or less is
// the same size.
TEST(OnDisplay, QN02EditorFollowsARestoredScale)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenEditor fixture;
    auto& editor = fixture.open();
    ASSERT_FLOAT_EQ(editor.getUserScale(), 1.0f);

    fixture.processor->editorScale.store(1.0009f);
    editor.getPanel().tick();
    EXPECT_FLOAT_EQ(editor.getUserScale(), 1.0f);

    fixture.processor->editorScale.store(2.0f);
    editor.getPanel().tick();
    EXPECT_FLOAT_EQ(editor.getUserScale(), 2.0f);
    EXPECT_FLOAT_EQ(editor.getTransform().mat00, 2.0f);
    EXPECT_EQ(editor.getPanel().chrome.windowSizeChoice.choiceText, "200 %");
}

// A right press on the faceplate asks for the window-size menu; one on a child does not.
TEST(OnDisplay, QN02PanelRightPressOnTheFaceplateAsksForTheMenu)
{
    KORVALE_REQUIRE_DISPLAY();
    qn02::paneltest::OpenPanel fixture;
    auto& panel = fixture.open();
    int requests = 0;
    panel.requestWindowSizeMenu = [&] { ++requests; };
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

    const juce::Point<float> background { 20.0f, 200.0f };
    panel.mouseDown(qn02::paneltest::mouseEvent(panel, background, right, background));
    EXPECT_EQ(requests, 1);
    const juce::Point<float> left { 20.0f, 200.0f };
    panel.mouseDown(qn02::paneltest::mouseEvent(panel, left, juce::ModifierKeys::leftButtonModifier, left));
    EXPECT_EQ(requests, 1);

    // Pressed on a knob: the knob's own event, which opens value entry instead.
    auto& knob = qn02::paneltest::knob(panel, 0);
    const auto onKnob =
        juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 40.0f, 40.0f }, right,
                         juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob,
                         juce::Time::getCurrentTime(), { 40.0f, 40.0f }, juce::Time::getCurrentTime(), 1, false);
    knob.mouseDown(onKnob);
    panel.mouseDown(onKnob.getEventRelativeTo(&panel));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(panel.chrome.valueEntry.isVisible());
}
