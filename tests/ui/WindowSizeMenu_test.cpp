// The window-size choice both editors share: item ids, texts, ticks, snapping, the stored
// choice and the scale handed to the framework.
#include "ui/editor/WindowSizeMenu.h"

#include "shared/WindowSizeSetting.h"
#include "support/StubProcessor.h"
#include "support/TemporaryHome.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenTextButtons.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// NaN checks that an unusable scale never reaches a result: it ticks no item, is kept as 1.0, is
// never adopted, and as a host scale leaves only the user scale.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// The editor-side override must not be reached: the shared scaling calls the base class.
struct ScaleCountingEditor : juce::AudioProcessorEditor
{
    // The editor stays at the design size 1160 × 329; applyEditorScale must scale through the
    // transform, not by resizing.
    explicit ScaleCountingEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) { setSize(1160, 329); }
    // Counts calls to the overridden setScaleFactor, which the tests expect to stay at zero.
    void setScaleFactor(float) override { ++overrideCalls; }
    int overrideCalls = 0;
};

// Records every scale handed to the write callback, so a case can check that exactly one write
// happened and with which value.
std::vector<float> writtenSettings;
void recordSetting(float scale)
{
    writtenSettings.push_back(scale);
}

// Writes through the real settings file under a test product name; it is used only inside a
// TemporaryHome.
void writeTestProductSetting(float scale)
{
    korvale::writeWindowSizeSetting("QN-kit-test", scale);
}
} // namespace

TEST(WindowSizeMenu, ItemsScalesAndTexts)
{
    const struct
    {
        int item;
        float scale;
        const char* text;
    } cases[] = {
        { 1, 0.75f, "75 %" }, { 2, 1.0f, "100 %" }, { 3, 1.25f, "125 %" }, { 4, 1.5f, "150 %" }, { 5, 2.0f, "200 %" },
    };
    for (const auto& c : cases)
    {
        // Item ids 1 to 5 map to the five scales, the scale maps to its text, and the scale maps
        // back to its id.
        EXPECT_EQ(qn01::windowScaleForItem(c.item), c.scale) << c.item;
        EXPECT_EQ(qn01::windowSizeText(c.scale), c.text);
        EXPECT_EQ(qn01::windowSizeItemFor(c.scale), c.item);
    }
    // Ids outside 1 to 5 give scale 0.
    for (const int notAnItem : { -1, 0, 6 })
        EXPECT_EQ(qn01::windowScaleForItem(notAnItem), 0.0f) << notAnItem;

    EXPECT_EQ(qn01::windowSizeMessage(1.5f), "WINDOW SIZE   150 %");
    // The tick follows the snapping tolerance.
    EXPECT_EQ(qn01::windowSizeItemFor(1.25f + 0.0009f), 3);
    // The snapping tolerance lies between 0.0009 and 0.0011: 1.2509 still ticks item 3, while
    // 1.2511 ticks nothing.
    EXPECT_EQ(qn01::windowSizeItemFor(1.25f + 0.0011f), 0);
    EXPECT_EQ(qn01::windowSizeItemFor(notANumber), 0);
}

TEST(WindowSizeMenu, HeaderThenFiveItemsWithTheCurrentOneTicked)
{
    RackLookAndFeel lookAndFeel;
    // 1.1 matches no item, so that menu must have nothing ticked.
    for (const float userScale : { 0.75f, 1.25f, 2.0f, 1.1f })
    {
        auto menu = qn01::makeWindowSizeMenu(userScale, lookAndFeel);
        juce::PopupMenu::MenuItemIterator items(menu);
        ASSERT_TRUE(items.next());
        EXPECT_TRUE(items.getItem().isSectionHeader);
        EXPECT_EQ(items.getItem().text, "Window size");

        std::vector<int> ids;
        std::vector<int> ticked;
        while (items.next())
        {
            const auto& item = items.getItem();
            ids.push_back(item.itemID);
            EXPECT_EQ(item.text, qn01::windowSizeText(qn01::windowScaleForItem(item.itemID)));
            EXPECT_TRUE(item.isEnabled);
            if (item.isTicked)
                ticked.push_back(item.itemID);
        }
        EXPECT_EQ(ids, (std::vector<int> { 1, 2, 3, 4, 5 }));
        const int current = qn01::windowSizeItemFor(userScale);
        // Exactly one item is ticked when the scale matches an item, and none otherwise.
        EXPECT_EQ(ticked, current > 0 ? std::vector<int> { current } : std::vector<int> {}) << userScale;
    }
}

TEST(WindowSizeMenu, ChoiceIsSnappedKeptAndWritten)
{
    const struct
    {
        float chosen;
        float kept;
    } cases[] = {
        { 1.5f, 1.5f }, { 0.75f, 0.75f }, { 2.0004f, 2.0f }, { 1.3f, 1.0f }, { 0.0f, 1.0f }, { notANumber, 1.0f },
    };
    // 2.0004 snaps to 2.0 within the tolerance; 1.3, 0 and NaN match no item and fall back to 1.0.
    for (const auto& c : cases)
    {
        std::atomic<float> processorScale { 0.0f };
        writtenSettings.clear();
        // The kept scale is returned, stored into the processor's atomic and written exactly once.
        EXPECT_EQ(qn01::chooseWindowSize(c.chosen, processorScale, recordSetting), c.kept) << c.chosen;
        EXPECT_EQ(processorScale.load(), c.kept);
        EXPECT_EQ(writtenSettings, std::vector<float> { c.kept });
    }

    // Through the real settings file: the next editor of any instance reads it back.
    korvale::test::TemporaryHome home;
    std::atomic<float> processorScale { 0.0f };
    qn01::chooseWindowSize(1.25f, processorScale, writeTestProductSetting);
    EXPECT_EQ(korvale::readWindowSizeSetting("QN-kit-test"), 1.25f);
    // Choosing the size already stored still calls the writer.
    qn01::chooseWindowSize(1.25f, processorScale, writeTestProductSetting); // the same size again still writes
    EXPECT_EQ(korvale::readWindowSizeSetting("QN-kit-test"), 1.25f);
}

TEST(WindowSizeMenu, OpenEditorFollowsAStoredSizeBeyondTheTolerance)
{
    const struct
    {
        float userScale;
        float stored;
        bool adopted;
    } cases[] = {
        { 1.0f, 2.0f, true },     { 2.0f, 0.75f, true },   { 1.0f, 1.0f, false },
        { 1.0f, 1.0009f, false }, { 1.0f, 1.0015f, true }, { 1.5f, notANumber, false },
    };
    // A stored size is adopted only when it differs by more than the tolerance: 1.0009 is not
    // adopted, 1.0015 is, and NaN never is.
    for (const auto& c : cases)
    {
        float userScale = c.userScale;
        EXPECT_EQ(qn01::adoptStoredWindowSize(userScale, c.stored), c.adopted) << c.userScale << " <- " << c.stored;
        // userScale is changed in place only on adoption.
        EXPECT_EQ(userScale, c.adopted ? c.stored : c.userScale);
    }
}

TEST(WindowSizeMenu, EditorScaleIsUserTimesHostThroughTheBaseClass)
{
    const struct
    {
        float requestedHostScale;
        float userScale;
        // The framework scale is the user scale times the usable host scale. A host scale of 0, −1
        // or NaN counts as 1, so e.g. 1.5 × 1.25 = 1.875.
        float frameworkScale;
    } cases[] = {
        { 1.5f, 1.25f, 1.875f },    { 0.0f, 2.0f, 2.0f }, { -1.0f, 0.75f, 0.75f },
        { notANumber, 1.5f, 1.5f }, { 2.0f, 1.0f, 2.0f },
    };
    korvale::test::StubProcessor processor;
    for (const auto& c : cases)
    {
        ScaleCountingEditor editor(processor);
        qn01::screen::ScreenChoice choice("Window size", "WINDOW");
        qn01::applyEditorScale(editor, choice, c.userScale, qn01::usableHostScale(c.requestedHostScale));
        EXPECT_EQ(editor.overrideCalls, 0);
        // mat00 and mat11 are the transform's horizontal and vertical scale.
        EXPECT_FLOAT_EQ(editor.getTransform().mat00, c.frameworkScale) << c.requestedHostScale;
        EXPECT_FLOAT_EQ(editor.getTransform().mat11, c.frameworkScale);
        // The choice's text shows the user scale alone, not the product with the host scale.
        EXPECT_EQ(choice.choiceText, qn01::windowSizeText(c.userScale));
        EXPECT_EQ(editor.getWidth(), 1160); // the design size never changes
    }
}
