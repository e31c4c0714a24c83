// The QN-02 editor's tooltips: every help text shown whole in its box with no word left alone
// on a line, and a tip over the screen hiding the screen in a real window.
#include "QN02PanelTestSupport.h"

#include "host/EditorWindow.h"
#include "support/TooltipText.h"
#include "support/TooltipWindows.h"
#include "ui/editor/HelpTable.h"
#include "ui/screen/ScreenLayout.h"

TEST(QN02Tooltips, EveryHelpTextShowsWholeWithNoLoneWordInAnOpaqueBox)
{
    EXPECT_EQ(korvale::test::helpTableTooltipFaults(qn02::helpTable()).joinIntoString("\n"), juce::String());
}

// The tip of the knob left of the screen lies over it: at 100 % and 200 % its box shows the tip alone.
TEST(OnDisplay, QN02TooltipOverTheScreenHidesTheScreen)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::TemporaryHome home;
    qn02::paneltest::useProcessKnobCache();
    QN02Processor processor;
    for (const float scale : { 1.0f, 2.0f })
    {
        processor.editorScale.store(scale);
        korvale::test::EditorWindow window(processor);
        ASSERT_TRUE(window.isOpen()) << window.error();
        auto& panel = dynamic_cast<QN02Editor&>(*window.editor()).getPanel();
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - scale) < 0.01f; })) << window.scale();
        // The third large knob, left of the screen.
        const juce::Point<int> knobCentre { 310, 115 };
        auto* knob = dynamic_cast<juce::TooltipClient*>(panel.getComponentAt(knobCentre));
        ASSERT_NE(knob, nullptr);
        window.moveTo(knobCentre.toFloat());
        juce::TooltipWindow* tip = nullptr;
        ASSERT_TRUE(window.waitUntil([&] { return (tip = korvale::test::shownTooltipWindowUnder(panel)) != nullptr; }));
        ASSERT_TRUE(tip->getBounds().intersects(ScreenLayout::content)) << tip->getBounds().toString();
        EXPECT_EQ(korvale::test::pixelsShowingThroughTooltip(*tip, knob->getTooltip(), scale), 0) << "at " << scale;
    }
}
