// The TRANSIENTS bar repainted as the timer asks while it carries hits: each step's repaint
// areas painted over the picture before must give the picture a whole paint gives, at scales
// 1 and 2, with no trails of the play line, the columns' shades or the hit markers.
#include "QN02PanelTestSupport.h"

#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cstdlib>

using qn02::paneltest::OpenPanel;

namespace
{
// A column of the bar: levels and gains that vary with n, a hit on every seventh.
BarColumn columnFor(int n)
{
    BarColumn c;
    const float level = 0.2f + 0.07f * static_cast<float>(n % 11);
    c.outputMax = level;
    c.outputMin = -0.8f * level;
    c.dryMax = 0.6f * level;
    c.dryMin = -0.5f * level;
    c.gainMaxDb = static_cast<float>(n % 5) * 2.0f;
    c.gainMinDb = -static_cast<float>(n % 3) * 4.0f;
    c.hitMax = n % 7 == 0 ? 1.0f : 0.0f;
    return c;
}

// The largest difference of any channel between two pictures of one size, within area (image
// pixels).
int largestDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, juce::Point<int>& where)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int d = std::max({ std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                     std::abs(p.getBlue() - q.getBlue()) });
            if (d > largest)
            {
                largest = d;
                where = { x, y };
            }
        }
    return largest;
}
} // namespace

TEST(OnDisplay, QN02BarRepaintsLeaveNoTrails)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    panel.setPage(QN02RackPanel::transientsPage);
    auto& copy = panel.hitDisplay;
    // A bar filled by an earlier pass: every column written, the line at 500.
    for (int i = 0; i < HitAnalysis::numColumns; ++i)
        copy.columns[static_cast<std::size_t>(i)] = columnFor(i + 3);
    copy.newestColumn = 500;

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE(scale);
        auto shown = kittest::snapshot(panel, scale);
        copy.lastWriteColumn = copy.newestColumn;
        copy.lastColumnsHadSignal = true;
        int strips = 0;
        // Five columns a tick (a 60 Hz tick at 120 bpm), round the end of the bar and on.
        for (int tick = 0; tick < 30; ++tick)
        {
            const int from = copy.newestColumn;
            const int to = (from + 5) % HitAnalysis::numColumns;
            for (int i = (from + 1) % HitAnalysis::numColumns; i != (to + 1) % HitAnalysis::numColumns;
                 i = (i + 1) % HitAnalysis::numColumns)
                copy.columns[static_cast<std::size_t>(i)] = columnFor(i);
            copy.newestColumn = to;
            QN02HitDisplayCopy::Tick t;
            t.showsBar = true;
            t.playing = true;
            t.barAlone = true;
            const auto areas = copy.repaintAreas(t);
            ASSERT_NE(areas.begin(), areas.end()) << tick;
            strips += areas.begin()->getWidth() < qn02::screen::plotArea.getWidth() ? 1 : 0;
            {
                juce::Graphics g(shown);
                g.addTransform(juce::AffineTransform::scale(scale));
                juce::RectangleList<int> region;
                for (const auto& area : areas)
                    region.add(area);
                g.reduceClipRegion(region);
                panel.paintEntireComponent(g, true);
            }
            // The screen alone: the knobs around it may still be getting their bodies.
            const auto screen = (ScreenLayout::bezel.expanded(4).toFloat() * scale).getSmallestIntegerContainer();
            juce::Point<int> where;
            ASSERT_LE(largestDifference(shown, kittest::snapshot(panel, scale), screen, where), 2)
                << tick << " " << from << " -> " << to << " at " << where.toString();
        }
        EXPECT_GE(strips, 25); // only the wrap repaints the whole plot
    }
}
