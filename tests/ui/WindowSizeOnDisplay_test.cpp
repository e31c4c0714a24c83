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
        sizeChoice.setBounds(589, 33, 120, 14);
        sizeChoice.onClick = [this] { showMenu(); };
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
            showMenu();
    }

    void showMenu()
    {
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

public:
    RackLookAndFeel lookAndFeel;
    qn01::screen::ScreenChoice sizeChoice { "Window size", "WINDOW" };

private:
    float hostScale = 1.0f;
    float userScale = 1.0f;
};

juce::AudioProcessorEditor* SizedProcessor::createEditor()
{
    return new SizedEditor(*this);
}

juce::Component* openMenu()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent(0);
}

// The height in pixels of the ink of each row of an open menu, as its window draws it on the
// screen (at the menu's own desktop scale): the pixel rows of the row's text area holding a
// pixel far from the row's own background.
std::vector<int> inkHeightsOfRows(juce::Component& menu)
{
    const auto scale = menu.getDesktopScaleFactor();
    const auto image = menu.createComponentSnapshot(menu.getLocalBounds(), true, scale);
    std::vector<int> heights;
    for (auto* row : menu.getChildren())
    {
        // Inside the window's frame, which the last row's pixels may reach.
        const auto area = (row->getBounds().toFloat() * scale)
                              .toNearestInt()
                              .getIntersection(image.getBounds().reduced(juce::roundToInt(2.0f * scale) + 1));
        const auto background = image.getPixelAt(area.getX() + juce::roundToInt(3.0f * scale), area.getCentreY());
        // Clear of the tick on the left and of the window's frame on the right.
        const int textLeft = area.getX() + juce::roundToInt(22.0f * scale);
        const int textRight = area.getRight() - juce::roundToInt(4.0f * scale);
        int top = -1, bottom = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = textLeft; x < textRight; ++x)
                if (std::abs(image.getPixelAt(x, y).getPerceivedBrightness() - background.getPerceivedBrightness())
                    > 0.3f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        heights.push_back(top < 0 ? 0 : bottom - top + 1);
    }
    return heights;
}
} // namespace

// Both ways to the window-size menu (a right-click on the faceplate, the ABOUT page's choice)
// show it at the window's scale, its sizes as large as its header: every item's ink is as tall
// as the header's and grows with the window's scale alike in both menus.
TEST(OnDisplay, WindowSizeMenusDrawTheirItemsAsLargeAsTheHeaderAtTheWindowsScale)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::TemporaryHome home;
    SizedProcessor processor;
    korvale::test::EditorWindow window(processor);
    ASSERT_TRUE(window.isOpen()) << window.error();
    auto* editor = dynamic_cast<SizedEditor*>(window.editor());
    ASSERT_NE(editor, nullptr);

    int headerAtOne = 0;
    for (const float scale : { 1.0f, 0.75f, 2.0f })
    {
        window.setHostScale(scale);
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - scale) < 0.01f; })) << window.scale();
        for (const bool fromChoice : { false, true })
        {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (fromChoice ? ", the choice" : ", the faceplate"));
            editor->sizeChoice.setVisible(fromChoice);
            if (fromChoice)
                window.click(editor->sizeChoice.getBounds().getCentre().toFloat());
            else
                window.rightClick({ 300.0f, 250.0f });
            ASSERT_TRUE(window.waitUntil([] { return openMenu() != nullptr; }));
            const auto heights = inkHeightsOfRows(*openMenu());
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE(window.waitUntil([] { return openMenu() == nullptr; }));

            ASSERT_EQ(heights.size(), static_cast<size_t>(1 + qn01::windowSizeItemCount));
            const int header = heights.front();
            if (scale == 1.0f && ! fromChoice)
                headerAtOne = header;
            ASSERT_GT(headerAtOne, 4);
            EXPECT_NEAR(header, headerAtOne * scale, 1.5);
            for (size_t i = 1; i < heights.size(); ++i)
                EXPECT_NEAR(heights[i], header, std::max(1.0, 0.2 * header)) << "item " << i;
        }
    }
}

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
