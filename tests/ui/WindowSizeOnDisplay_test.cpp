// The window-size choice end to end in a real window with real X input: a right-click on an
// editor's background opens the shared menu, keys choose a size, the window takes it and the
// processor and the settings file keep it. Runs inside DisplaySuite.UnderXvfb.
#include "host/EditorWindow.h"
#include "support/PrivateDisplay.h"
#include "support/StubProcessor.h"
#include "support/TemporaryHome.h"

#include "shared/WindowSizeSetting.h"
#include "ui/editor/WindowSizeMenu.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenTextButtons.h"

namespace
{
constexpr const char* productName = "QN-kit-display";

void writeSetting(float scale)
{
    korvale::writeWindowSizeSetting(productName, scale);
}

struct SizedProcessor : korvale::test::StubProcessor
{
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    std::atomic<float> editorScale { 0.0f };
};

// The smallest editor wired as both plug-ins' editors are.
class SizedEditor : public juce::AudioProcessorEditor
{
public:
    explicit SizedEditor(SizedProcessor& p) : juce::AudioProcessorEditor(p), processor(p)
    {
        setLookAndFeel(&lookAndFeel);
        addChildComponent(sizeChoice);
        setSize(1160, 329);
        userScale = korvale::knownOrStoredWindowSize(processor.editorScale, productName);
        applyScale();
    }

    ~SizedEditor() override { setLookAndFeel(nullptr); }

    void setScaleFactor(float scale) override
    {
        hostScale = qn01::usableHostScale(scale);
        applyScale();
    }

    void mouseDown(const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown() && e.eventComponent == this)
            qn01::showWindowSizeMenu(*this, sizeChoice, userScale, lookAndFeel,
                                     [this](int item) { applyWindowSize(item); });
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }

    juce::String message;

private:
    void applyScale() { qn01::applyEditorScale(*this, sizeChoice, userScale, hostScale); }

    void applyWindowSize(int item)
    {
        userScale = qn01::chooseWindowSize(qn01::windowScaleForItem(item), processor.editorScale, writeSetting);
        applyScale();
        message = qn01::windowSizeMessage(userScale);
    }

    SizedProcessor& processor;
    RackLookAndFeel lookAndFeel;
    qn01::screen::ScreenChoice sizeChoice { "Window size", "WINDOW" };
    float hostScale = 1.0f;
    float userScale = 1.0f;
};

juce::AudioProcessorEditor* SizedProcessor::createEditor()
{
    return new SizedEditor(*this);
}
} // namespace

TEST(OnDisplay, WindowSizeChosenFromTheMenuResizesAndIsKept)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::TemporaryHome home;
    SizedProcessor processor;
    korvale::test::EditorWindow window(processor);
    ASSERT_TRUE(window.isOpen()) << window.error();
    window.setHostScale(1.25f);
    ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - 1.25f) < 0.01f; })) << window.scale();

    // Right-click the background, then the fourth size (150 %) by keys.
    window.rightClick({ 300.0f, 250.0f });
    ASSERT_TRUE(
        window.waitUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    for (int i = 0; i < 4; ++i)
        window.pressKey("Down");
    window.pressKey("Return");

    ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - 1.875f) < 0.01f; })) << window.scale();
    EXPECT_EQ(processor.editorScale.load(), 1.5f);
    EXPECT_EQ(korvale::readWindowSizeSetting(productName), 1.5f);
    auto* editor = dynamic_cast<SizedEditor*>(window.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->message, "WINDOW SIZE   150 %");

    // A new editor of the instance opens at the kept size.
    window.close();
    korvale::test::EditorWindow reopened(processor);
    ASSERT_TRUE(reopened.isOpen()) << reopened.error();
    ASSERT_TRUE(reopened.waitUntil([&] { return std::abs(reopened.scale() - 1.5f) < 0.01f; })) << reopened.scale();
}
