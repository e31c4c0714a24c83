// The QN-02 screen pages drawn from plain values, without a panel: the title line's trigger
// status as a table, and the DETECT page's columns for the states of the key.
#include "transient-shaper/editor/QN02ScreenPages.h"
#include "ui/kit/RackPalette.h"

#include <gtest/gtest.h>

namespace
{
using qn02::screen::ScreenView;

TEST(QN02ScreenView, StatusLineFollowsTriggerKeyDeltaAndFocus)
{
    const struct
    {
        bool external, routed, delta;
        int focus;
        const char* text;
        bool emphasised;
    } cases[] = {
        { false, false, false, 0, "INT / FULL", false },
        { false, true, false, 2, "INT / MID", false },
        { true, true, false, 1, "EXT / LOW", false },
        { true, false, false, 0, "EXT NOT ROUTED / FULL", true },
        { false, false, true, 3, "DELTA   INT / HIGH", true },
        { true, false, true, 9, "DELTA   EXT NOT ROUTED / HIGH", true },
        { true, true, false, -4, "EXT / FULL", false },
    };
    const QN02HitDisplayCopy hits;
    for (const auto& c : cases)
    {
        ScreenView view { hits };
        view.externalTrigger = c.external;
        view.keyRouted = c.routed;
        view.delta = c.delta;
        view.focus = c.focus;
        const auto status = qn02::screen::screenStatus(view);
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.emphasised, c.emphasised) << c.text;
    }
}

// The detector's columns show while the key reaches the detector; EXT without a routed key
// shows its hint instead, whatever the copies hold.
TEST(QN02ScreenView, DetectColumnsOnlyWithAKey)
{
    const RackLookAndFeel lookAndFeel;
    QN02HitDisplayCopy hits;
    BarColumn loud;
    loud.detectorMax = 1.0f; // 0 dB: the full 56 px
    for (int i = 100; i <= 140; ++i)
        hits.columns[static_cast<std::size_t>(i)] = loud;
    hits.newestColumn = 599;

    const struct
    {
        bool external, routed, drawn;
    } cases[] = { { false, false, true }, { true, true, true }, { true, false, false } };
    for (const auto& c : cases)
    {
        ScreenView view { hits };
        view.page = qn02::screen::detect;
        view.externalTrigger = c.external;
        view.keyRouted = c.routed;
        juce::Image image(juce::Image::ARGB, 1160, 329, true);
        {
            juce::Graphics g(image);
            g.fillAll(RackPalette::screenLight);
            qn02::screen::paintScreen({ g, lookAndFeel }, view);
        }
        const auto column = image.getPixelAt(juce::roundToInt(448.0f + 0.47f * 120.0f), 105);
        const auto beside = image.getPixelAt(juce::roundToInt(448.0f + 0.47f * 200.0f), 105);
        const bool blueColumn =
            column.getFloatBlue() - column.getFloatRed() > beside.getFloatBlue() - beside.getFloatRed() + 0.1f;
        EXPECT_EQ(blueColumn, c.drawn) << "external " << c.external << " routed " << c.routed;
    }
}
} // namespace
