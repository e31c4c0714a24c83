// The QN-01 editor's tooltips: every help text shown whole in its box with no word left alone
// on a line, and a tip over the screen hiding the screen in a real window.
#include "QN01EditorTestSupport.h"

#include "compressor/editor/QN01HelpTable.h"
#include "host/EditorWindow.h"
#include "support/TooltipText.h"
#include "support/TooltipWindows.h"
#include "ui/screen/ScreenLayout.h"

namespace qn01::test
{
TEST(QN01Tooltips, EveryHelpTextShowsWholeWithNoLoneWordInAnOpaqueBox)
{
    EXPECT_EQ(korvale::test::helpTableTooltipFaults(qn01HelpTable()).joinIntoString("\n"), juce::String());
}

// The Ratio knob's tip lies over the screen: at 100 % and 200 % its box shows the tip alone.
TEST_F(OnDisplay, TooltipOverTheScreenHidesTheScreen)
{
    close();
    for (const float scale : { 1.0f, 2.0f })
    {
        processor->editorScale.store(scale);
        korvale::test::EditorWindow window(*processor);
        ASSERT_TRUE(window.isOpen()) << window.error();
        auto& editor = dynamic_cast<QN01Editor&>(*window.editor());
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - scale) < 0.01f; })) << window.scale();
        auto& ratio = qn01::test::child<juce::Slider>(editor, "Ratio");
        window.moveTo(ratio.getBounds().getCentre().toFloat());
        juce::TooltipWindow* tip = nullptr;
        ASSERT_TRUE(
            window.waitUntil([&] { return (tip = korvale::test::shownTooltipWindowUnder(editor)) != nullptr; }));
        ASSERT_TRUE(tip->getBounds().intersects(ScreenLayout::content)) << tip->getBounds().toString();
        EXPECT_EQ(korvale::test::pixelsShowingThroughTooltip(*tip, ratio.getTooltip(), scale), 0) << "at " << scale;
    }
}
} // namespace qn01::test
