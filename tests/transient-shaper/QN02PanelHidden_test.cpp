// The panel in a window its host hides: the hit analysis the audio thread runs for the panel
// stops while the host's top-level is unmapped (the view still attached), as for a closed
// panel, and runs again once it shows. Run by QN02PanelDisplay.UnderXvfb.
#include "QN02PanelTestSupport.h"

#include "support/HostTopLevel.h"
#include "support/MessagePump.h"

using qn02::paneltest::OpenPanel;

TEST(OnDisplay, QN02HitAnalysisStopsWhileTheHostHidesThePanel)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::HostTopLevel host;
    ASSERT_NE(host.display, nullptr);
    OpenPanel fixture;
    auto& panel = fixture.open();
    const auto& analysis = fixture.processor->analysis;
    EXPECT_TRUE(analysis.active.load()) << "an open panel runs the analysis";

    panel.setVisible(true);
    panel.addToDesktop(0, reinterpret_cast<void*>(host.window));
    for (int round = 0; round < 2; ++round)
    {
        host.setMapped(false);
        EXPECT_TRUE(korvale::test::pumpUntil([&] { return ! analysis.active.load(); }, 10000))
            << "round " << round << ": the hidden panel keeps the analysis running";
        EXPECT_EQ(analysis.editorCount.load(), 0);
        host.setMapped(true);
        EXPECT_TRUE(korvale::test::pumpUntil([&] { return analysis.active.load(); }, 10000))
            << "round " << round << ": the panel shown again does not run the analysis";
        EXPECT_EQ(analysis.editorCount.load(), 1);
    }
    panel.removeFromDesktop();
    fixture.panel.reset();
    EXPECT_FALSE(analysis.active.load()) << "a closed panel keeps the analysis running";
    EXPECT_EQ(analysis.editorCount.load(), 0);
}
