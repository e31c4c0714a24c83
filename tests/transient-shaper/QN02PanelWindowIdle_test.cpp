// What an open QN-02 editor keeps running in a real window: its panel's tick rides on the
// window's vertical-blank callbacks (the panel's own timer stands still), and the tooltip
// window, which asks the X server for the pointer several times a second, exists only while
// the pointer is over the editor.
#include "QN02PanelTestSupport.h"

#include "host/EditorWindow.h"
#include "support/TooltipWindows.h"

TEST(OnDisplay, QN02WindowedEditorTicksOnTheWindowAndWatchesThePointerOnlyWhenPointedAt)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::TemporaryHome home;
    qn02::paneltest::useProcessKnobCache();
    QN02Processor processor;
    korvale::test::EditorWindow window(processor);
    ASSERT_TRUE(window.isOpen()) << window.error();
    auto& editor = dynamic_cast<QN02Editor&>(*window.editor());
    auto& panel = editor.getPanel();

    ASSERT_TRUE(window.waitUntil([&] { return ! panel.isTickTimerRunning(); })) << "the panel's timer still runs";
    processor.inputPeak[0] = 0.5f; // the tick takes it (and lights the IN meter)
    EXPECT_TRUE(window.waitUntil([&] { return processor.inputPeak[0].load() == 0.0f; })) << "no tick";

    // Over STRIKE, then BODY.
    korvale::test::expectTooltipWindowOnlyWhilePointedAt(window, editor, { 86.0f, 115.0f }, { 204.0f, 115.0f }, [&] {
        return qn02::paneltest::child(panel, "Body").isMouseOver();
    });
}
