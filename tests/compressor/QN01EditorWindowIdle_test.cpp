// What an open QN-01 editor keeps running in a real window: its tick rides on the window's
// vertical-blank callbacks (its own timer stands still), and the tooltip window, which asks the
// X server for the pointer several times a second, exists only while the pointer is over it.
#include "QN01EditorTestSupport.h"

#include "host/EditorWindow.h"
#include "support/TooltipWindows.h"

namespace qn01::test
{
namespace
{
int tooltipWindows(const juce::Component& editor)
{
    return korvale::test::tooltipWindowsUnder(editor);
}
bool tipShown(const juce::Component& editor)
{
    return korvale::test::tooltipShownUnder(editor);
}
} // namespace

TEST_F(OnDisplay, WindowedEditorTicksOnTheWindowAndWatchesThePointerOnlyWhenPointedAt)
{
    close();
    korvale::test::EditorWindow window(*processor);
    ASSERT_TRUE(window.isOpen()) << window.error();
    auto& editor = dynamic_cast<QN01Editor&>(*window.editor());

    ASSERT_TRUE(window.waitUntil([&] { return ! editor.isTimerRunning(); })) << "the editor's timer still runs";
    processor->inputPeak[0] = 0.5f; // the tick takes it (and lights the IN meter)
    EXPECT_TRUE(window.waitUntil([&] { return processor->inputPeak[0].load() == 0.0f; })) << "no tick";

    const juce::Point<float> away { -15.0f, -15.0f }, overRatio { 192.0f, 115.0f }, overThreshold { 100.0f, 115.0f };
    window.moveTo(away);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindows(editor) == 0; }));
    window.moveTo(overRatio);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindows(editor) == 1; }));
    EXPECT_TRUE(window.waitUntil([&] { return tipShown(editor); })) << "the knob's tip never showed";
    window.moveTo(overThreshold); // from one child to another: the same window
    EXPECT_TRUE(window.waitUntil([&] { return qn01::test::child(editor, "Threshold").isMouseOver(); }));
    EXPECT_EQ(tooltipWindows(editor), 1);
    window.moveTo(away);
    EXPECT_TRUE(window.waitUntil([&] { return tooltipWindows(editor) == 0; }));
}
} // namespace qn01::test
