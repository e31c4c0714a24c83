// The editor harness itself, proven on an in-process processor whose editor has a button, a
// text field and a painted patch: real pointer and key input at design coordinates times the
// shown scale, and the screen read back. The modules' editors open through the same class.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/PluginHost.h"
#include "support/PrivateDisplay.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
using korvale::test::EditorWindow;

constexpr int designWidth = 400;
constexpr int designHeight = 200;
const juce::Rectangle<float> redPatch { 20.0f, 20.0f, 60.0f, 40.0f };
const juce::Colour background { 0xff303030 };

// What the stub's editor saw, kept by the processor so it outlives each editor.
class EditorStub : public korvale::test::StubProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        blocksWithEditorOpen += editorOpen.load() ? 1 : 0;
    }

    std::atomic<bool> editorOpen { false };
    std::atomic<int> blocksWithEditorOpen { 0 };

    int buttonClicks = 0;
    int rightPresses = 0;
    juce::Point<float> lastRightPress;
    juce::String enteredText;
};

class StubEditor : public juce::AudioProcessorEditor
{
public:
    explicit StubEditor(EditorStub& p) : juce::AudioProcessorEditor(p), stub(p)
    {
        button.onClick = [this] { ++stub.buttonClicks; };
        field.onReturnKey = [this] { stub.enteredText = field.getText(); };
        addAndMakeVisible(button);
        addAndMakeVisible(field);
        setSize(designWidth, designHeight);
        stub.editorOpen = true;
    }

    ~StubEditor() override { stub.editorOpen = false; }

    void resized() override
    {
        button.setBounds(120, 20, 80, 30);
        field.setBounds(120, 80, 160, 24);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(background);
        g.setColour(juce::Colours::red);
        g.fillRect(redPatch);
    }

    void mouseDown(const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown())
        {
            ++stub.rightPresses;
            stub.lastRightPress = e.position;
        }
    }

private:
    EditorStub& stub;
    juce::TextButton button { "Press" };
    juce::TextEditor field;
};

juce::AudioProcessorEditor* EditorStub::createEditor()
{
    return new StubEditor(*this);
}

bool isRed(juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 40 && c.getBlue() < 40;
}
} // namespace

TEST(DisplaySuite, UnderXvfb)
{
    // The cases of a host without a run loop run in display runs of their own
    // (DisplaySuite.EditorsWithoutARunLoopUnderXvfb and
    // DisplaySuite.ModulesLoadedForEachEditorWithoutARunLoop), and so do those that need a
    // process the modules were never loaded in (ClosingAndUnloadingNeverWait...).
    korvale::test::runOnPrivateDisplay("OnDisplay.*-OnDisplay.*OnABusyMachine:OnDisplay.HiddenEditors*"
                                       ":OnDisplay.DrawingRecorder*:OnDisplay.FirstFrameAfterHiding*"
                                       ":OnDisplay.*InAHostWithoutARunLoop:OnDisplay.ClosingAndUnloadingNeverWait*");
}

// Two instances of each module, one editor hidden and shown again in rounds at three scales,
// in a display run of their own (the rounds play several seconds of audio each).
TEST(DisplaySuite, FirstFramesAfterHidingUnderXvfb)
{
    constexpr int roundsRunTimeoutMs = 300000;
    korvale::test::runOnPrivateDisplay("OnDisplay.FirstFrameAfterHidingReadsAsANeverHiddenEditor",
                                       korvale::test::WindowManager::none, roundsRunTimeoutMs);
}

// The cases that type into both editors' fields again under a window manager that focuses the
// host's frame on every click: the plug-in's window then loses and regains the system focus
// within each click, and its keys must still reach the field the click (or the menu it
// opened) focused; last the menus' fields again with every core kept busy. Named like the
// other display runs, which the sanitized build leaves out.
TEST(DisplaySuite, TypedKeysWithAWindowManagerUnderXvfb)
{
    // The busy case's trials run with the machine loaded twice over.
    constexpr int typedKeysRunTimeoutMs = 400000;
    korvale::test::runOnPrivateDisplay("OnDisplay.QN01TypedValueIsOneUndoStep"
                                       ":OnDisplay.QN01PresetSavedOverAndSteppedInTheWindow"
                                       ":OnDisplay.QN02EditorTypedValueAfterARightClick"
                                       ":OnDisplay.QN02EditorSavesATypedNameAndReplacesItOnlyOnTheSecondReturn"
                                       ":OnDisplay.TypedKeysReachTheFieldAMenuOpened"
                                       ":OnDisplay.TypedKeysRightAfterAMenuReachTheFieldItOpened"
                                       ":OnDisplay.TypedKeysRightAfterAMenuReachTheFieldItOpenedOnABusyMachine",
                                       korvale::test::WindowManager::openbox, typedKeysRunTimeoutMs);
}

TEST(OnDisplay, EditorWindowTakesRealInputAtDesignCoordinates)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const float hostScale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE(testing::Message() << "host scale " << hostScale);
        EditorStub processor;
        EditorWindow window(processor, { designWidth, designHeight });
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_EQ(processor.getActiveEditor(), window.editor());
        EXPECT_EQ(EditorWindow(processor).error(), "the processor's editor is already open");

        window.setHostScale(hostScale);
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - hostScale) < 0.01f; })) << window.scale();

        // The screen shows the editor's painting, scaled: inside and just outside the patch.
        ASSERT_TRUE(window.waitUntil([&] { return isRed(window.pixelAt(redPatch.getCentre())); }))
            << window.pixelAt(redPatch.getCentre()).toDisplayString(false);
        EXPECT_TRUE(isRed(window.pixelAt({ redPatch.getRight() - 1.0f, redPatch.getBottom() - 1.0f })));
        EXPECT_EQ(window.pixelAt({ redPatch.getRight() + 1.0f, redPatch.getCentreY() }), background);
        const auto shot = window.capture();
        EXPECT_EQ(shot.getWidth(), juce::roundToInt(designWidth * hostScale));
        EXPECT_EQ(shot.getHeight(), juce::roundToInt(designHeight * hostScale));
        EXPECT_TRUE(isRed(shot.getPixelAt(juce::roundToInt(50 * hostScale), juce::roundToInt(40 * hostScale))));

        window.click({ 160.0f, 35.0f });
        ASSERT_TRUE(window.waitUntil([&] { return processor.buttonClicks == 1; }));

        window.rightClick({ 300.0f, 150.0f });
        ASSERT_TRUE(window.waitUntil([&] { return processor.rightPresses == 1; }));
        EXPECT_NEAR(processor.lastRightPress.x, 300.0f, 1.0f);
        EXPECT_NEAR(processor.lastRightPress.y, 150.0f, 1.0f);
        EXPECT_EQ(processor.buttonClicks, 1);

        window.click({ 200.0f, 92.0f });
        window.typeText("-6 dB");
        window.pressKey("Return");
        ASSERT_TRUE(window.waitUntil([&] { return processor.enteredText.isNotEmpty(); }));
        EXPECT_EQ(processor.enteredText, "-6 dB");

        window.close();
        EXPECT_EQ(processor.getActiveEditor(), nullptr);
        EXPECT_FALSE(window.isOpen());
    }
}

TEST(OnDisplay, EditorWindowReportsAProcessorWithoutEditor)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::StubProcessor processor;
    EditorWindow window(processor);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.error(), "the processor gives no editor");
    EXPECT_EQ(window.capture().getWidth(), 0);
}

TEST(OnDisplay, EditorOpensAndClosesWhileAudioRuns)
{
    KORVALE_REQUIRE_DISPLAY();
    EditorStub processor;
    processor.prepareToPlay(48000.0, 256);
    korvale::test::BackgroundAudio audio(processor, 48000.0, 256);
    for (int round = 0; round < 20; ++round)
    {
        EditorWindow window(processor, { designWidth, designHeight });
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_TRUE(audio.waitForMoreBlocks(2)) << "round " << round;
    }
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
    EXPECT_GE(processor.blocksWithEditorOpen.load(), 20);
}

// The audio thread drives a built module through the VST3 host too.
TEST(BackgroundAudio, RunsAHostedModule)
{
    juce::String error;
    auto host = korvale::test::PluginHost::load(QN01_VST3_BUNDLE, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->prepare(48000.0, 512));
    korvale::test::BackgroundAudio audio(host->instance(), 48000.0, 512);
    EXPECT_TRUE(audio.waitForMoreBlocks(5));
}
