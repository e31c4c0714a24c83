// The QN-02 screen pages and meters as drawn: pixel probes of the panel's snapshots at scales
// 1 and 2, and the timer's meter and hit-lamp wiring. The faceplate: QN02PanelFaceplate_test.
#include "QN02PanelTestSupport.h"

#include "shared/SettingsFile.h"
#include "support/HostBlocks.h"
#include "support/MessagePump.h"
#include "support/ReadoutMessages.h"
#include "support/ScreenTextFit.h"
#include "ui/editor/WindowSizeMenu.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"

#include <cmath>
#include <limits>

using qn02::paneltest::OpenPanel;

namespace
{
float blueness(juce::Colour c)
{
    return c.getFloatBlue() - c.getFloatRed();
}

juce::Colour screenProbe(const juce::Image& image, float scale, float x, float y)
{
    return kittest::pixelAt(image, scale, { x, y });
}

// Pixels of a design area clearly darker than the screen's brightness there: text and lines.
int inkPixels(const juce::Image& image, float scale, juce::Rectangle<float> area, float screen)
{
    int ink = 0;
    for (float y = area.getY(); y < area.getBottom(); y += 1.0f / scale)
        for (float x = area.getX(); x < area.getRight(); x += 1.0f / scale)
            ink += kittest::brightness(screenProbe(image, scale, x, y)) < screen - 0.15f;
    return ink;
}

// Bar columns from first to last written by hand, the bar's newest column at newest.
void writeColumns(QN02RackPanel& panel, int first, int last, BarColumn column, int newest)
{
    for (int i = first; i <= last; ++i)
        panel.hitDisplay.columns[static_cast<std::size_t>(i)] = column;
    panel.hitDisplay.newestColumn = newest;
}

} // namespace

// The DETECT page's focus band covers the chosen range of 20 Hz to 20 kHz.
TEST(OnDisplay, QN02ScreenFocusBand)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        float focus;
        std::vector<float> inside, outside; // x on the band
    } cases[] = {
        { 0.0f, { 455.0f, 589.0f, 725.0f }, {} },
        { 1.0f, { 455.0f, 530.0f }, { 589.0f, 725.0f } },
        { 2.0f, { 589.0f }, { 455.0f, 725.0f } },
        { 3.0f, { 725.0f, 680.0f }, { 455.0f, 589.0f } },
    };
    for (float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            OpenPanel fixture;
            fixture.setPlain("focus", c.focus);
            auto& panel = fixture.open();
            panel.setPage(QN02RackPanel::detectPage);
            const auto image = kittest::snapshot(panel, scale);
            const float background = blueness(screenProbe(image, scale, 590.0f, 121.0f));
            for (float x : c.inside)
                EXPECT_GT(blueness(screenProbe(image, scale, x, 128.0f)), background + 0.08f)
                    << "focus " << c.focus << " x " << x << " scale " << scale;
            for (float x : c.outside)
                EXPECT_LT(blueness(screenProbe(image, scale, x, 128.0f)), background + 0.04f)
                    << "focus " << c.focus << " x " << x << " scale " << scale;
        }
}

// Bar columns: gains beyond the lanes clamp to 13 px; columns after the write column are
// the previous pass, lighter; without drive COLOUR's curve lies on the diagonal.
TEST(OnDisplay, QN02ScreenColumnsAndCurves)
{
    KORVALE_REQUIRE_DISPLAY();
    for (float scale : { 1.0f, 2.0f })
    {
        OpenPanel fixture;
        auto& panel = fixture.open();
        panel.setPage(QN02RackPanel::transientsPage);
        panel.tick();
        BarColumn gain;
        gain.gainMaxDb = 20.0f;
        gain.gainMinDb = -30.0f;
        writeColumns(panel, 300, 310, gain, 599);
        auto image = kittest::snapshot(panel, scale);
        // How much darker a point is than the same height 20 px to the left, off the columns.
        const float x = 448.0f + 0.47f * 305.0f;
        auto darkening = [&](float y) {
            return kittest::brightness(screenProbe(image, scale, x - 20.0f, y))
                   - kittest::brightness(screenProbe(image, scale, x, y));
        };
        EXPECT_GT(darkening(124.0f), 0.1f) << scale; // up to 123
        EXPECT_LT(std::abs(darkening(121.5f)), 0.03f) << scale;
        EXPECT_GT(darkening(148.0f), 0.1f) << scale; // down to 149
        EXPECT_LT(std::abs(darkening(150.5f)), 0.03f) << scale;

        BarColumn loud;
        loud.outputMax = 1.0f;
        loud.outputMin = -1.0f;
        writeColumns(panel, 100, 110, loud, 599);
        image = kittest::snapshot(panel, scale);
        const float current = kittest::brightness(screenProbe(image, scale, 448.0f + 0.47f * 105.0f, 80.0f));
        panel.hitDisplay.newestColumn = 50;
        image = kittest::snapshot(panel, scale);
        const float previous = kittest::brightness(screenProbe(image, scale, 448.0f + 0.47f * 105.0f, 80.0f));
        EXPECT_LT(current, previous - 0.1f) << scale;

        panel.setPage(QN02RackPanel::colourPage);
        for (float drive : { 0.0f, 100.0f })
        {
            fixture.setPlain("drive", drive);
            image = kittest::snapshot(panel, scale);
            const float box = kittest::brightness(screenProbe(image, scale, 700.0f, 120.0f));
            const bool onDiagonal = kittest::brightness(screenProbe(image, scale, 720.0f, 80.0f)) < box - 0.15f
                                    && kittest::brightness(screenProbe(image, scale, 670.0f, 130.0f)) < box - 0.15f;
            EXPECT_EQ(onDiagonal, drive == 0.0f) << "drive " << drive << " scale " << scale;
            // "DRIVE OFF" ends where "DRIVE 100 %" still has its last two characters.
            const float screen = kittest::brightness(screenProbe(image, scale, 600.0f, 100.0f));
            const int tailInk = inkPixels(image, scale, { 490.0f, 50.0f, 7.0f, 9.0f }, screen);
            EXPECT_EQ(tailInk > 2 * scale, drive > 0.0f) << "drive " << drive << " scale " << scale << ": " << tailInk;
        }
    }
}

// The header turns blue when EXT is chosen and no key is routed, or with DELTA on, which
// also renames the output lane.
TEST(OnDisplay, QN02ScreenHeaderStatus)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        bool external, routed, delta, blue;
    } cases[] = { { false, false, false, false },
                  { true, false, false, true },
                  { true, true, false, false },
                  { false, false, true, true } };
    for (float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            OpenPanel fixture;
            fixture.setPlain("externalTrigger", c.external ? 1.0f : 0.0f);
            fixture.setPlain("delta", c.delta ? 1.0f : 0.0f);
            fixture.processor->keyRouted.store(c.routed);
            auto& panel = fixture.open();
            panel.setPage(QN02RackPanel::detectPage);
            panel.hitDisplay.newestColumn = 0; // audio arrived: a routed key counts its hits
            const auto image = kittest::snapshot(panel, scale);
            // Blue text: pixels clearly bluer and darker than the screen around them.
            const auto around = screenProbe(image, scale, 600.0f, 70.0f);
            int bluePixels = 0;
            for (float x = 600.0f; x < 711.0f; x += 1.0f / scale)
                for (float y = 36.0f; y < 45.0f; y += 1.0f / scale)
                {
                    const auto p = screenProbe(image, scale, x, y);
                    bluePixels += blueness(p) > blueness(around) + 0.15f
                                  && kittest::brightness(p) < kittest::brightness(around) - 0.2f;
                }
            EXPECT_EQ(bluePixels > 10, c.blue)
                << c.external << c.routed << c.delta << " scale " << scale << ": " << bluePixels;

            // EXT without a key: DETECT shows its hint instead of the bar, and the hit count
            // reads "--", whose first dash stands left of where "0 HITS / BAR" starts.
            const float detectScreen = kittest::brightness(around);
            const bool hint = c.external && ! c.routed;
            const int hintInk = inkPixels(image, scale, { 476.0f, 85.0f, 64.0f, 8.0f }, detectScreen);
            const int dashInk = inkPixels(image, scale, { 672.0f, 153.0f, 3.5f, 8.0f }, detectScreen);
            EXPECT_EQ(hintInk > 10 * scale, hint) << "hint, scale " << scale << ": " << hintInk;
            EXPECT_EQ(dashInk > 0, hint) << "hit count, scale " << scale << ": " << dashInk;

            // TRANSIENTS labels its output lane "DELTA" instead of "OUT": the longer word
            // reaches past where "OUT" ends.
            panel.setPage(QN02RackPanel::transientsPage);
            const auto lanes = kittest::snapshot(panel, scale);
            const float screen = kittest::brightness(screenProbe(lanes, scale, 441.0f, 70.0f));
            int inkPixels = 0;
            for (float x = 439.0f; x < 446.0f; x += 1.0f / scale)
                for (float y = 93.0f; y < 101.0f; y += 1.0f / scale)
                    inkPixels += kittest::brightness(screenProbe(lanes, scale, x, y)) < screen - 0.25f;
            EXPECT_EQ(inkPixels > 2, c.delta) << "lane label, scale " << scale << ": " << inkPixels;
        }
}

// The timer empties the peak atomics into the meters (a non-finite peak is silence), and
// lights the TRIG lamp for new hits only: not for the hits counted before the editor opened.
TEST(OnDisplay, QN02TimerMetersAndHitLamp)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& processor = *fixture.processor;
    processor.hitCounter.store(42);
    auto& panel = fixture.open();
    processor.inputPeak[0].store(0.26f); // -11.7 dBFS
    processor.outputPeak[1].store(std::numeric_limits<float>::quiet_NaN());
    panel.tick();
    EXPECT_EQ(panel.activityTicks, 0);
    EXPECT_EQ(processor.inputPeak[0].load(), 0.0f);
    EXPECT_EQ(processor.outputPeak[1].load(), 0.0f);
    EXPECT_EQ(panel.follow.inSegments.channels[0].litSegments, 10); // up to the -12 dBFS segment
    EXPECT_EQ(panel.follow.outMeter[1].level, 0.0f);

    processor.hitCounter.store(43);
    panel.tick();
    EXPECT_EQ(panel.activityTicks, 10);
    for (int i = 0; i < 10; ++i)
        panel.tick();
    EXPECT_EQ(panel.activityTicks, 0);
}

// The meters at the host's pace, with the panel's clocks: a steady sine just above the -6 dB
// segment in blocks of each size at real-time spacing. A tick that no block reached holds the
// meters (every tick runs them, so even 1024-sample blocks leave ticks empty); after a second
// they read the same from tick to tick; once the blocks stop and the stream is stale they fall
// to rest.
TEST(OnDisplay, QN02MetersHoldBetweenTheHostsBlocks)
{
    KORVALE_REQUIRE_DISPLAY();
    constexpr double tickMs = 1000.0 / 60.0;
    constexpr juce::uint32 counterAtZero = 200000;
    const float amplitude = std::pow(10.0f, -5.9f / 20.0f);
    struct Host
    {
        double sampleRate;
        int blockSize;
    };
    for (const auto host : { Host { 48000.0, 64 }, Host { 48000.0, 1024 }, Host { 44100.0, 4096 } })
    {
        SCOPED_TRACE(testing::Message() << host.blockSize << "-sample blocks at " << host.sampleRate << " Hz");
        OpenPanel fixture;
        auto& panel = fixture.open();
        double nowMs = 0.0;
        panel.clocks.hiResMilliseconds = [&nowMs] { return 7000.0 + nowMs; };
        panel.clocks.milliseconds = [&nowMs] { return counterAtZero + static_cast<juce::uint32>(nowMs); };
        korvale::test::HostBlocks<QN02Processor> blocks { *fixture.processor, host.sampleRate, host.blockSize,
                                                          amplitude, counterAtZero };
        for (int tick = 1; tick <= 120; ++tick)
        {
            nowMs = tick * tickMs;
            blocks.deliverUpTo(nowMs);
            panel.tick();
            if (tick > 60)
                for (const auto* meter : { &panel.follow.inMeter, &panel.follow.outMeter })
                    for (const auto& channel : *meter)
                    {
                        ASSERT_EQ(channel.level, amplitude) << "tick " << tick;
                        ASSERT_EQ(channel.peakHold, amplitude) << "tick " << tick;
                    }
        }
        EXPECT_EQ(panel.follow.outSegments.channels[1].litSegments, 13); // up to the -6 dB segment

        int heldTicks = 0;
        for (int tick = 121; tick <= 540; ++tick)
        {
            nowMs = tick * tickMs;
            panel.tick();
            if (blocks.freshAt(nowMs))
            {
                ASSERT_EQ(panel.follow.inMeter[0].level, amplitude) << "tick " << tick;
                ++heldTicks;
            }
        }
        EXPECT_GT(heldTicks, 0) << "no tick came while the stream was fresh";
        EXPECT_EQ(panel.follow.inSegments, qn01::silentLedMeterSegments());
        EXPECT_EQ(panel.follow.outSegments, qn01::silentLedMeterSegments());
    }
}

// What a shown panel repaints: a transparent child over all others is painted wherever the
// panel is, and its clip holds the areas repainted together.
struct RepaintWatcher : juce::Component
{
    RepaintWatcher() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        const bool in = g.clipRegionIntersects(qn01::ledMeterRepaintArea(qn01::LedMeterSide::input));
        const bool out = g.clipRegionIntersects(qn01::ledMeterRepaintArea(qn01::LedMeterSide::output));
        inAlone += in && ! out;
    }
    int paints = 0;
    int inAlone = 0; // paints that touched the IN meter and not the OUT meter
};

// A level on the IN meter alone repaints the IN meter, without the OUT meter (a full repaint
// of the window may come between, so the case waits for one that is the IN meter's own).
TEST(OnDisplay, QN02TimerRepaintsOnlyTheMeterThatChanged)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    RepaintWatcher watcher;
    panel.addAndMakeVisible(watcher);
    watcher.setBounds(panel.getLocalBounds());
    panel.setVisible(true);
    panel.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    ASSERT_TRUE(korvale::test::pumpUntil([&] { return watcher.paints > 0; }, 10000)) << "never painted";
    EXPECT_EQ(watcher.inAlone, 0);

    fixture.processor->inputPeak[0].store(0.5f);
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return watcher.inAlone > 0; }, 10000))
        << "the IN meter never repainted on its own";
    panel.removeFromDesktop();
}

// The bar's beat lines: 7 beats give seven lines 282/7 px apart, 0.5 beats one line and 20
// beats sixteen. Each picture is compared with the one-beat bar (its first line only), so
// the screen's pixel grid and glass cancel out.
TEST(OnDisplay, QN02ScreenBarGrid)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        float beats;
        int lines;
    } cases[] = { { 7.0f, 7 }, { 0.5f, 1 }, { 20.0f, 16 } };
    for (float scale : { 1.0f, 2.0f })
    {
        OpenPanel fixture;
        auto& panel = fixture.open();
        panel.setPage(QN02RackPanel::transientsPage);
        auto& beatsPerBar = fixture.processor->analysis.beatsPerBar;
        beatsPerBar.store(1.0f);
        const auto oneBeat = kittest::snapshot(panel, scale);
        for (const auto& c : cases)
        {
            beatsPerBar.store(c.beats);
            const auto image = kittest::snapshot(panel, scale);
            auto darkening = [&](float x) {
                return kittest::brightness(screenProbe(oneBeat, scale, x, 106.0f))
                       - kittest::brightness(screenProbe(image, scale, x, 106.0f));
            };
            const float spacing = 282.0f / static_cast<float>(c.lines);
            // Each line beyond the first darkens the pixels it touches, together clearly.
            for (int i = 1; i < c.lines; ++i)
            {
                const float lineX = 448.0f + spacing * static_cast<float>(i);
                float total = 0.0f;
                for (float x = lineX - 1.0f; x <= lineX + 1.0f; x += 1.0f / scale)
                    total += darkening(x);
                EXPECT_GT(total, 0.015f) << c.beats << " beats, line " << i << ", scale " << scale;
            }
            // Clear of every line, nothing changed.
            for (float x = 452.0f; x < 729.0f; x += 1.0f / scale)
            {
                const float offset = std::fmod(x - 448.0f, spacing);
                if (c.lines == 1 || (offset > 2.0f && offset < spacing - 2.0f))
                {
                    EXPECT_LT(std::abs(darkening(x)), 0.01f) << c.beats << " beats, x " << x << ", scale " << scale;
                }
            }
        }
    }
}

// The gain lane's range "+12/−24" is a little wider than its box left of the plot: it shows
// whole, squeezed, never cut to "+12...". The last figure's upper half reaches into the box's
// right end, where an ellipsis has only its dots on the baseline.
TEST(OnDisplay, QN02ScreenGainRangeShowsWhole)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    for (const auto page : { QN02RackPanel::transientsPage, QN02RackPanel::shapePage })
        for (float scale : { 1.0f, 2.0f })
        {
            panel.setPage(page);
            const auto image = kittest::snapshot(panel, scale);
            const float screen = kittest::brightness(screenProbe(image, scale, 436.0f, 70.0f));
            const int figureTop = inkPixels(image, scale, { 443.0f, 141.0f, 4.5f, 3.0f }, screen);
            const int figureBottom = inkPixels(image, scale, { 443.0f, 145.0f, 4.5f, 3.0f }, screen);
            EXPECT_GE(figureTop, 2 * static_cast<int>(scale)) << "page " << page << ", scale " << scale;
            EXPECT_GE(figureBottom, 2 * static_cast<int>(scale)) << "page " << page << ", scale " << scale;
        }
}

// A reset of the analysis drops the held hit frames: SHAPE says "WAITING FOR HITS" again, in
// the picture of a panel that never saw a hit.
TEST(OnDisplay, QN02ScreenShapeWaitsAgainAfterAReset)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    panel.setPage(QN02RackPanel::shapePage);
    panel.tick();
    const juce::Rectangle<int> message { 448, 83, 282, 12 };
    auto sameMessageArea = [&](const juce::Image& a, const juce::Image& b, float scale) {
        const auto area = (message.toFloat() * scale).getSmallestIntegerContainer();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    const auto waiting1 = kittest::snapshot(panel, 1.0f), waiting2 = kittest::snapshot(panel, 2.0f);

    auto& analysis = fixture.processor->analysis;
    analysis.configure(48000.0, 0);
    analysis.active.store(true);
    analysis.updateTransport(0.0, 120.0, 4.0, true, 512);
    for (int i = 0; i < 4800; ++i)
        analysis.pushSample(i, 0.5, 0.5, -3.0, 0.5, i == 0, 1.0);
    panel.tick();
    ASSERT_GT(panel.hitDisplay.framesHeld, 0);
    EXPECT_FALSE(sameMessageArea(kittest::snapshot(panel, 1.0f), waiting1, 1.0f)) << "the hit is not drawn";

    analysis.reset();
    panel.tick();
    EXPECT_EQ(panel.hitDisplay.framesHeld, 0);
    EXPECT_TRUE(sameMessageArea(kittest::snapshot(panel, 1.0f), waiting1, 1.0f));
    EXPECT_TRUE(sameMessageArea(kittest::snapshot(panel, 2.0f), waiting2, 2.0f));
}

// Every fixed text of every screen page, in the states that change the texts (the longest
// trigger status, a taken preset name), at 75, 100 and 200 %: each shows whole in its box in
// the kit's fonts.
TEST(OnDisplay, QN02EveryScreenTextShowsWholeAtEveryScale)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::ScreenTextWatch watch;
    OpenPanel fixture;
    fixture.setPlain("externalTrigger", 1.0f);
    fixture.setPlain("delta", 1.0f);
    fixture.setPlain("focus", 3.0f);
    auto& panel = fixture.open();
    const auto folder = QN02Processor::getUserPresetFolder();
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("Taken.qn02preset").replaceWithText("<QN02Preset/>"));
    for (float scale : { 0.75f, 1.0f, 2.0f })
    {
        for (int page = 0; page < QN02RackPanel::savePresetPage; ++page)
        {
            panel.setPage(page);
            kittest::snapshot(panel, scale);
        }
        panel.presetSavePage.openSavePage();
        panel.presetSavePage.nameField.setText("Taken", true);
        kittest::snapshot(panel, scale);
    }
    EXPECT_TRUE(watch.saw("A preset with this name is already in this folder."));
    EXPECT_TRUE(watch.saw("SAVE PRESET"));

    // The readout's messages: every preset outcome with the longest name and every factory
    // preset's, each window size, a switched A/B slot, and every control's value.
    for (const auto& outcome :
         korvale::test::presetOutcomesForEveryName(fixture.processor->getPresetList(), folder, ".qn02preset"))
    {
        panel.presetBrowser.tell(outcome);
        korvale::test::layOutReadout(panel.chrome.readout);
    }
    for (const float size : korvale::windowScales)
    {
        panel.showMessage(qn01::windowSizeMessage(size), 2000);
        korvale::test::layOutReadout(panel.chrome.readout);
    }
    panel.chrome.abButton.onClick();
    korvale::test::layOutReadout(panel.chrome.readout);
    for (int id = 0; id < QN02RackPanel::numControls; ++id)
    {
        panel.focusControl(id, true);
        korvale::test::layOutReadout(panel.chrome.readout);
    }
    EXPECT_TRUE(watch.saw("COMPARE   B"));
    korvale::test::expectReplaceQuestionsKeepTheInstruction(watch.seen);
    EXPECT_EQ(watch.cut().joinIntoString("\n"), juce::String());
}
