// What the QN-01 editor paints, probed in snapshots at scales 1 and 2: the METER page's bar
// and red zone, the SIDECHAIN page's lamp, key line and history, the SAVE PRESET hint, the
// faceplate outside the screen, the faceplate cache, and partial repaints without trails.
#include "QN01MeterDriver.h"

#include "shared/SettingsFile.h"
#include "support/ReadoutMessages.h"
#include "support/ScreenTextFit.h"
#include "ui/editor/WindowSizeMenu.h"
#include "ui/screen/ScreenLayout.h"

namespace qn01::test
{
namespace
{
// Feeds one gain reduction for long enough that the display settles on it.
void settleGainReduction(MeterDriver& meters, float gainReduction)
{
    for (int i = 0; i < 80; ++i)
    {
        meters.feedBlock(gainReduction);
        meters.slowTick();
    }
}

bool reddish(juce::Colour c)
{
    return c.getRed() > c.getGreen() + 40 && c.getRed() > c.getBlue() + 40;
}

bool bluish(juce::Colour c)
{
    return c.getBlue() > c.getRed() + 70; // the backlit screen itself is a pale blue
}

int darkPixels(const juce::Image& image, float scale, juce::Rectangle<float> box)
{
    // Darker than the brightest pixel of the box (the backlight) by a clear step: ink.
    const auto area = (box * scale).toNearestInt();
    float backlight = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            backlight = std::max(backlight, brightnessOf(image.getPixelAt(x, y)));
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += brightnessOf(image.getPixelAt(x, y)) < backlight - 0.15f ? 1 : 0;
    return count;
}

bool sameArea(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST_F(OnDisplay, MeterPageBarSegmentsAndRedZone)
{
    MeterDriver meters(ed(), *processor);
    const auto g = QN01Editor::getVuGeometry();
    const float pitch = (g.scaleRight - g.scaleLeft - 56.0f - 6.0f - 43.5f) / 30.0f + 1.5f;
    const auto segmentCentre = [&](int i) {
        return juce::Point<float>(g.scaleLeft + static_cast<float>(i) * pitch + 2.5f, 133.5f);
    };
    struct Case
    {
        float gainReduction;
        int segment;
        bool lit;
    };
    const Case cases[] = {
        { 0.49f, 0, false },  { 0.5f, 0, true },     { 0.5f, 1, false },  { 12.0f, 11, true },
        { 12.0f, 12, false }, { 29.49f, 29, false }, { 29.5f, 29, true }, { 45.0f, 29, true },
    };
    for (const auto& c : cases)
    {
        settleGainReduction(meters, c.gainReduction);
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto image = snapshot(ed(), scale);
            const auto p = pixel(image, scale, segmentCentre(c.segment));
            if (c.lit)
                EXPECT_LT(brightnessOf(p), 0.3f) << c.gainReduction << " " << c.segment << " " << scale;
            else
                EXPECT_GT(brightnessOf(p), 0.5f) << c.gainReduction << " " << c.segment << " " << scale;
            // The red zone of the scale: the thick arc between 0 and +3 VU.
            const auto red = qn01::vu::pointAt(g, qn01::vu::angleForDb(g, 1.5f), g.radius + 1.4f);
            EXPECT_TRUE(reddish(pixel(image, scale, red))) << pixel(image, scale, red).toDisplayString(true);
        }
    }
}

TEST_F(OnDisplay, SidechainPageLampKeyLineAndHistory)
{
    MeterDriver meters(ed(), *processor);
    korvale::test::setPlain(*processor, "threshold", -20.0f);
    ed().setPage(QN01Editor::sidechainPage);
    const juce::Point<float> lamp { 426.0f, 54.5f };
    struct Case
    {
        bool external, routed;
        bool red, blue; // the lamp lit in red (EXT) or blue (INT), or dark
    };
    const Case cases[] = { { false, false, false, true }, { true, true, true, false }, { true, false, false, false } };
    for (const auto& c : cases)
    {
        korvale::test::setPlain(*processor, "sidechainSource", c.external ? 1.0f : 0.0f);
        processor->externalSidechainActive = c.routed;
        meters.feedBlock();
        processor->keyPeakDb = -5.0f; // over the threshold
        meters.slowTick();
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto p = pixel(snapshot(ed(), scale), scale, lamp);
            EXPECT_EQ(reddish(p), c.red) << c.external << c.routed << " " << p.toDisplayString(true);
            EXPECT_EQ(bluish(p), c.blue) << c.external << c.routed << " " << p.toDisplayString(true);
        }
    }

    // The key line shows "--" at -90 dB and below: the same picture as no key at all.
    korvale::test::setPlain(*processor, "sidechainSource", 0.0f);
    const auto keyLineWith = [&](float keyDb, float scale) {
        meters.feedBlock();
        processor->keyPeakDb = keyDb;
        meters.slowTick();
        return snapshot(ed(), scale);
    };
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto keyLine = (juce::Rectangle<float>(421.0f, 63.0f, 100.0f, 12.0f) * scale).toNearestInt();
        const auto silent = keyLineWith(-240.0f, scale);
        EXPECT_TRUE(sameArea(silent, keyLineWith(-90.0f, scale), keyLine)) << scale;
        EXPECT_FALSE(sameArea(silent, keyLineWith(-89.9f, scale), keyLine)) << scale;
    }

    // A reduction past 30 dB draws the history on the bottom grid line (y 125).
    settleGainReduction(meters, 40.0f);
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = snapshot(ed(), scale);
        EXPECT_TRUE(bluish(pixel(image, scale, { 577.0f, 125.0f }))) << scale;
        EXPECT_FALSE(bluish(pixel(image, scale, { 577.0f, 110.0f }))) << scale;
        EXPECT_FALSE(bluish(pixel(image, scale, { 577.0f, 121.0f }))) << scale;
    }
}

TEST_F(OnDisplay, SavePageHintAndFaceplateOutsideTheScreenOnEveryPage)
{
    MeterDriver meters(ed(), *processor);
    const auto outside = ScreenLayout::bezel.expanded(3);
    for (const float scale : { 1.0f, 2.0f })
    {
        ed().setPage(QN01Editor::meterPage);
        const auto reference = snapshot(ed(), scale);
        for (int page = 1; page < 7; ++page)
        {
            ed().setPage(page);
            const auto image = snapshot(ed(), scale);
            juce::Rectangle<int> where;
            auto skip = knobAreas(ed(), scale);
            skip.push_back((outside.toFloat() * scale).getSmallestIntegerContainer());
            EXPECT_EQ(largestDifference(reference, image, skip, &where), 0)
                << page << " " << scale << " " << where.toString();
            if (page == QN01Editor::savePage) // "Saved to your QN-01 presets." under the form
            {
                EXPECT_GT(darkPixels(image, scale, { 421.0f, 142.0f, 152.0f, 16.0f }), 20) << scale;
            }
        }
    }
}

// The module renders the faceplate once per physical scale for all its editors, and keeps the
// last two scales: a second editor draws it without rendering, and two window sizes in turn
// do not render again.
TEST_F(OnDisplay, FaceplateRenderedOncePerScaleForAllEditors)
{
    QN01Editor::sharedFaceplate().invalidate();
    const int start = ed().getFaceplateRenderCount();
    const struct
    {
        float scale;
        int renders; // since the start
    } steps[] = { { 1.0f, 1 }, { 1.0f, 1 }, { 2.0f, 2 }, { 2.0f, 2 }, { 0.5f, 2 },
                  { 1.0f, 2 }, { 2.0f, 2 }, { 1.5f, 3 }, { 1.0f, 4 }, { 2.0f, 5 } };
    for (const auto& step : steps)
    {
        snapshot(ed(), step.scale);
        EXPECT_EQ(ed().getFaceplateRenderCount() - start, step.renders) << step.scale;
    }

    const auto first = snapshot(ed(), 1.0f); // scales 2 and 1 are held now
    close();
    open();
    const int before = ed().getFaceplateRenderCount();
    const auto second = snapshot(ed(), 1.0f);
    snapshot(ed(), 2.0f);
    EXPECT_EQ(ed().getFaceplateRenderCount(), before);
    EXPECT_EQ(largestDifference(first, second, knobAreas(ed(), 1.0f)), 0);
}

TEST_F(OnDisplay, PartialRepaintsLeaveNoTrails)
{
    for (const int page : { QN01Editor::meterPage, QN01Editor::sidechainPage, QN01Editor::characterPage })
        for (const float scale : { 1.0f, 2.0f })
        {
            MeterDriver meters(ed(), *processor);
            ed().setPage(page);
            settleGainReduction(meters, 0.0f);
            auto image = snapshot(ed(), scale);

            // Audio arrives: the needle swings, the bar and the meters rise, the history moves.
            meters.repaints.clear();
            for (int i = 0; i < 9; ++i)
            {
                meters.feedBlock(static_cast<float>(3 * i));
                processor->rmsSumOfSquares = 480.0 * 0.1 * (i + 1);
                processor->rmsSampleCount = 480;
                processor->inputPeak[0] = 0.1f * static_cast<float>(i);
                processor->outputPeak[1] = 0.05f * static_cast<float>(i);
                meters.tick();
            }
            ASSERT_FALSE(meters.repaints.empty());
            const auto full = snapshot(ed(), scale);
            // Each rectangle alone, and all of them as one region, as the window system
            // paints a frame's repaints.
            for (const bool oneRegion : { false, true })
            {
                auto repainted = image.createCopy();
                juce::RectangleList<int> region;
                for (const auto& area : meters.repaints)
                    region.add(area);
                const auto paintClipped = [&](const juce::RectangleList<int>& clip) {
                    juce::Graphics g(repainted);
                    g.addTransform(juce::AffineTransform::scale(scale));
                    g.reduceClipRegion(clip);
                    ed().paintEntireComponent(g, true);
                };
                if (oneRegion)
                    paintClipped(region);
                else
                    for (const auto& area : meters.repaints)
                        paintClipped(juce::RectangleList<int>(area));
                juce::Rectangle<int> where;
                EXPECT_LE(largestDifference(repainted, full, knobAreas(ed(), scale), &where), 2)
                    << page << " " << scale << " " << oneRegion << " " << where.toString();
            }
        }
}
// Every fixed text of every screen page, in the states that change the texts (the longest
// sidechain status, a taken preset name), at 75, 100 and 200 %: each shows whole in its box
// in the kit's fonts.
TEST_F(OnDisplay, EveryScreenTextShowsWholeAtEveryScale)
{
    korvale::test::ScreenTextWatch watch;
    korvale::test::setPlain(*processor, "sidechainSource", 1.0f);
    processor->externalSidechainActive = false;
    const auto folder = QN01Processor::getUserPresetFolder();
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("Taken.qn01preset").replaceWithText("<QN01State/>"));
    tickTwice();
    for (float scale : { 0.75f, 1.0f, 2.0f })
    {
        for (int page = 0; page < QN01Editor::savePage; ++page)
        {
            ed().setPage(page);
            snapshot(ed(), scale);
        }
        ed().presetSavePage.openSavePage();
        child<juce::TextEditor>("Preset name").setText("Taken", true);
        snapshot(ed(), scale);
    }
    EXPECT_TRUE(watch.saw("A preset with this name is already in this folder."));
    EXPECT_TRUE(watch.saw("EXTERNAL TRIGGER   NOT ROUTED"));

    // The readout's messages: every preset outcome with the longest name and every factory
    // preset's, each window size, a switched A/B slot, and every knob at both ends.
    for (const auto& outcome :
         korvale::test::presetOutcomesForEveryName(processor->getPresetList(), folder, ".qn01preset"))
    {
        ed().presetBrowser.tell(outcome);
        korvale::test::layOutReadout(child<juce::Label>("Modifier value"));
    }
    for (const float size : korvale::windowScales)
    {
        ed().showScreenMessage(qn01::windowSizeMessage(size));
        korvale::test::layOutReadout(child<juce::Label>("Modifier value"));
    }
    child<juce::Button>("A/B compare").onClick();
    korvale::test::layOutReadout(child<juce::Label>("Modifier value"));
    for (auto* slider : ed().getChildren())
        if (auto* knob = dynamic_cast<juce::Slider*>(slider))
            for (const double end : { knob->getMinimum(), knob->getMaximum() })
            {
                dragKnob(*knob, end);
                korvale::test::layOutReadout(child<juce::Label>("Modifier value"));
            }
    EXPECT_TRUE(watch.saw("COMPARE   B"));
    korvale::test::expectReplaceQuestionsKeepTheInstruction(watch.seen);
    EXPECT_EQ(watch.cut().joinIntoString("\n"), juce::String());
}
} // namespace qn01::test
