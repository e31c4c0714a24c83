// What an open QN-01 editor keeps running in a real window: its tick rides on the window's
// vertical-blank callbacks (its own timer stands still), and the tooltip window, which asks the
// X server for the pointer several times a second, exists only while the pointer is over it.
#include "QN01EditorTestSupport.h"

#include "host/EditorWindow.h"
#include "support/TooltipWindows.h"

namespace qn01::test
{
TEST_F(OnDisplay, WindowedEditorTicksOnTheWindowAndWatchesThePointerOnlyWhenPointedAt)
{
    close();
    korvale::test::EditorWindow window(*processor);
    ASSERT_TRUE(window.isOpen()) << window.error();
    auto& editor = dynamic_cast<QN01Editor&>(*window.editor());

    ASSERT_TRUE(window.waitUntil([&] { return ! editor.isTimerRunning(); })) << "the editor's timer still runs";
    processor->inputPeak[0] = 0.5f; // the tick takes it (and lights the IN meter)
    EXPECT_TRUE(window.waitUntil([&] { return processor->inputPeak[0].load() == 0.0f; })) << "no tick";

    korvale::test::expectTooltipWindowOnlyWhilePointedAt(window, editor, { 192.0f, 115.0f }, { 100.0f, 115.0f }, [&] {
        return qn01::test::child(editor, "Threshold").isMouseOver();
    });
}
} // namespace qn01::test
