// The LED meters' partial repaints: the areas the timers repaint when the segments change, a
// picture repainted only there against one painted whole, and segments outside the clip
// skipped without changing a pixel.
#include "KitTestSupport.h"

#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/EditorLedMeters.h"

#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace
{
using qn01::LedMeterSide;
using Channel = LedMeterSegments::Channel;

LedMeterSegments segmentsOf(Channel left, Channel right)
{
    LedMeterSegments s;
    s.channels = { left, right };
    return s;
}

// A meter that shows exactly segments: each level a hair above its threshold.
qn01::LedMeterPair meterShowing(const LedMeterSegments& segments)
{
    const auto above = [](int row) {
        return row < 0 ? 0.0f : meterGain(qn01::ledThresholdsDb[static_cast<size_t>(row)]) * 1.0001f;
    };
    qn01::LedMeterPair meter {};
    for (size_t c = 0; c < meter.size(); ++c)
    {
        const auto& s = segments.channels[c];
        meter[c].level = above(s.litSegments - 1);
        meter[c].peakHold = above(s.holdSegment);
        meter[c].clipSeconds = s.clipLamp != 0 ? 1.0f : 0.0f;
    }
    return meter;
}

// The meters' neighbourhood of the editor, at a corner whose pixels fall on whole device
// pixels at every scale tested.
const juce::Rectangle<int> meterRegion { 984, 216, 164, 88 };
const juce::Colour plate { 0xff8a9094 };

juce::AffineTransform editorToImage(float scale)
{
    return juce::AffineTransform::translation(-meterRegion.getPosition().toFloat()).scaled(scale);
}

juce::Image blankRegion(float scale)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(static_cast<float>(meterRegion.getWidth()) * scale),
                      juce::roundToInt(static_cast<float>(meterRegion.getHeight()) * scale), true,
                      juce::SoftwareImageType());
    image.clear(image.getBounds(), plate);
    return image;
}

// What the window system paints for a repaint of areas: their device pixels, rounded outwards.
juce::RectangleList<int> devicePixelsOf(const juce::RectangleList<int>& areas, float scale)
{
    juce::RectangleList<int> pixels;
    for (const auto& area : areas)
        pixels.add(area.toFloat().transformedBy(editorToImage(scale)).getSmallestIntegerContainer());
    return pixels;
}

// The editors' picture of the meters: the bodies cached in the faceplate image, the lights
// painted over it (within clip, device pixels; everything when empty).
struct MeterPicture
{
    explicit MeterPicture(float s) : scale(s), faceplate(blankRegion(s)), picture(blankRegion(s))
    {
        juce::Graphics g(faceplate);
        g.addTransform(editorToImage(scale));
        qn01::drawEditorLedMeterBodies(g, RackLookAndFeel().monoFont(10.0f));
    }

    void paint(const LedMeterSegments& in, const LedMeterSegments& out, const juce::RectangleList<int>& clip = {})
    {
        juce::Graphics g(picture);
        if (! clip.isEmpty())
            g.reduceClipRegion(clip);
        g.drawImageAt(faceplate, 0, 0);
        g.addTransform(editorToImage(scale));
        qn01::drawEditorLedMeterLights(g, meterShowing(in), meterShowing(out));
    }

    float scale;
    juce::Image faceplate, picture;
};

// The first pixel where two pictures differ, or none.
std::optional<juce::Point<int>> firstDifference(const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly), db(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(da.getLinePointer(y), db.getLinePointer(y), static_cast<size_t>(da.lineStride)) != 0)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return juce::Point<int>(x, y);
    return std::nullopt;
}

// The editor pixels (at scale 1) that differ between the lights of before and of now.
std::vector<juce::Point<int>> changedPixels(LedMeterSide side, const LedMeterSegments& before,
                                            const LedMeterSegments& now)
{
    MeterPicture a(1.0f), b(1.0f);
    const LedMeterSegments silent = qn01::silentLedMeterSegments();
    const bool in = side == LedMeterSide::input;
    a.paint(in ? before : silent, in ? silent : before);
    b.paint(in ? now : silent, in ? silent : now);
    std::vector<juce::Point<int>> changed;
    for (int y = 0; y < a.picture.getHeight(); ++y)
        for (int x = 0; x < a.picture.getWidth(); ++x)
            if (a.picture.getPixelAt(x, y) != b.picture.getPixelAt(x, y))
                changed.push_back(juce::Point<int>(x, y) + meterRegion.getPosition());
    return changed;
}

TEST(LedMeterRepaint, ChangedAreasCoverWhatChangedAndLittleElse)
{
    const Channel silent { 0, -1, 0 };
    const auto both = [](Channel c) { return segmentsOf(c, c); };
    // The clip lamp's centre, in the editor.
    const juce::Point<int> lamp { 998, 225 };
    struct Case
    {
        const char* what;
        LedMeterSegments before, now;
        int rectangles;
        float largestShare; // of the meter's whole repaint area
        bool lampCovered;
    };
    const Case cases[] = {
        { "unchanged", both({ 9, 12, 0 }), both({ 9, 12, 0 }), 0, 0.0f, false },
        { "the hold inside the bar moved", both({ 9, 3, 0 }), both({ 9, 5, 0 }), 0, 0.0f, false },
        { "left bar up by one", segmentsOf({ 8, -1, 0 }, silent), segmentsOf({ 9, -1, 0 }, silent), 1, 0.1f, false },
        { "both bars down by one", both({ 12, 14, 0 }), both({ 11, 14, 0 }), 1, 0.15f, false },
        { "right hold one up", segmentsOf(silent, { 4, 10, 0 }), segmentsOf(silent, { 4, 11, 0 }), 1, 0.1f, false },
        { "hold jumps to the top", both({ 2, 3, 0 }), both({ 2, 17, 0 }), 1, 0.85f, false },
        { "clip lamp on", both({ 18, 17, 0 }), both({ 18, 17, 1 }), 1, 0.1f, true },
        { "one channel's clip ends", both({ 18, 17, 1 }), segmentsOf({ 18, 17, 1 }, { 18, 17, 0 }), 0, 0.0f, false },
        { "clip lamp off, bars fall", both({ 18, 17, 1 }), both({ 16, 17, 0 }), 2, 0.15f, true },
        { "left low, right high", segmentsOf({ 2, -1, 0 }, { 15, -1, 0 }), segmentsOf({ 3, -1, 0 }, { 16, -1, 0 }), 2,
          0.1f, false },
        { "silence to a first hold", both(silent), segmentsOf({ 1, 0, 0 }, silent), 1, 0.1f, false },
        { "full scale from silence", both(silent), both({ 18, 17, 1 }), 2, 0.95f, true },
    };
    for (const auto side : { LedMeterSide::input, LedMeterSide::output })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            const auto meter = qn01::ledMeterRepaintArea(side);
            const auto offset = meter.getPosition() - qn01::ledMeterRepaintArea(LedMeterSide::input).getPosition();
            const auto areas = qn01::ledMeterChangedAreas(side, c.before, c.now);
            EXPECT_EQ(areas.getNumRectangles(), c.rectangles);
            float largest = 0.0f;
            for (const auto& area : areas)
            {
                EXPECT_TRUE(meter.contains(area)) << area.toString();
                largest = std::max(largest, static_cast<float>(area.getWidth() * area.getHeight())
                                                / static_cast<float>(meter.getWidth() * meter.getHeight()));
            }
            EXPECT_LE(largest, c.largestShare);
            EXPECT_EQ(areas.containsPoint(lamp + offset), c.lampCovered);
            // Every pixel the change draws differently lies inside the areas.
            const auto changed = changedPixels(side, c.before, c.now);
            EXPECT_EQ(changed.empty(), areas.isEmpty());
            for (const auto p : changed)
                EXPECT_TRUE(areas.containsPoint(p)) << p.toString();
        }

    // The timer's form stores what the meter shows and returns the same areas.
    LedMeterSegments shown = qn01::silentLedMeterSegments();
    EXPECT_EQ(shown, qn01::ledMeterSegmentsOf(qn01::LedMeterPair {}));
    const auto now = segmentsOf({ 5, 9, 0 }, { 6, -1, 1 });
    const auto areas = qn01::updateLedMeterSegments(LedMeterSide::output, shown, meterShowing(now));
    EXPECT_EQ(shown, now);
    const auto expected = qn01::ledMeterChangedAreas(LedMeterSide::output, qn01::silentLedMeterSegments(), now);
    ASSERT_EQ(areas.getNumRectangles(), expected.getNumRectangles());
    for (int i = 0; i < areas.getNumRectangles(); ++i)
        EXPECT_EQ(areas.getRectangle(i), expected.getRectangle(i));
    EXPECT_TRUE(qn01::updateLedMeterSegments(LedMeterSide::output, shown, meterShowing(now)).isEmpty());
}

LedMeterSegments randomSegments(std::mt19937& random)
{
    LedMeterSegments s;
    for (auto& c : s.channels)
    {
        c.litSegments = std::uniform_int_distribution<int>(0, 18)(random);
        c.holdSegment = std::uniform_int_distribution<int>(-1, 17)(random);
        c.clipLamp = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 1 : 0;
    }
    return s;
}

// A step a playing meter takes: bars and holds a few segments up or down, a lamp toggling.
LedMeterSegments stepFrom(LedMeterSegments s, std::mt19937& random)
{
    const auto move = [&random](int value, int low, int high) {
        return juce::jlimit(low, high, value + std::uniform_int_distribution<int>(-3, 3)(random));
    };
    for (auto& c : s.channels)
    {
        c.litSegments = move(c.litSegments, 0, 18);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
            c.holdSegment = move(c.holdSegment, -1, 17);
        if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
            c.clipLamp = 1 - c.clipLamp;
    }
    return s;
}

// Painted whole with one state, then repainted only within the changed areas with the next
// (as one region, as the window system paints a frame): the same picture, pixel for pixel,
// as painted whole with the next state. Also over two steps repainted together.
TEST(LedMeterRepaint, RepaintingOnlyTheChangedAreasLeavesNoTrails)
{
    std::mt19937 random(20261214);
    std::vector<std::array<LedMeterSegments, 2>> pairs; // IN, OUT
    for (int i = 0; i < 24; ++i)
        pairs.push_back({ randomSegments(random), randomSegments(random) });
    for (const float scale : { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE(scale);
        MeterPicture partial(scale), whole(scale);
        std::array<LedMeterSegments, 2> shown { qn01::silentLedMeterSegments(), qn01::silentLedMeterSegments() };
        partial.paint(shown[0], shown[1]);
        for (size_t i = 0; i < 3 * pairs.size(); ++i)
        {
            // Alternately a random jump, one playing step, and two steps painted at once.
            juce::RectangleList<int> areas;
            const int steps = i % 3 == 2 ? 2 : 1;
            for (int step = 0; step < steps; ++step)
            {
                const std::array<LedMeterSegments, 2> next =
                    i % 3 == 0
                        ? pairs[i / 3]
                        : std::array<LedMeterSegments, 2> { stepFrom(shown[0], random), stepFrom(shown[1], random) };
                areas.add(qn01::ledMeterChangedAreas(LedMeterSide::input, shown[0], next[0]));
                areas.add(qn01::ledMeterChangedAreas(LedMeterSide::output, shown[1], next[1]));
                shown = next;
            }
            if (! areas.isEmpty())
                partial.paint(shown[0], shown[1], devicePixelsOf(areas, scale));
            whole.paint(shown[0], shown[1]);
            const auto difference = firstDifference(partial.picture, whole.picture);
            ASSERT_FALSE(difference.has_value())
                << i << " at " << (difference->toFloat() / scale + meterRegion.getPosition().toFloat()).toString();
        }
    }
}

// Each rectangle of a frame's areas painted alone (a window system that paints them one by
// one) leaves the same picture.
TEST(LedMeterRepaint, EachChangedAreaAloneLeavesNoTrails)
{
    std::mt19937 random(77);
    for (const float scale : { 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE(scale);
        for (int i = 0; i < 8; ++i)
        {
            const std::array<LedMeterSegments, 2> before { randomSegments(random), randomSegments(random) };
            const std::array<LedMeterSegments, 2> after { stepFrom(before[0], random), stepFrom(before[1], random) };
            MeterPicture partial(scale), whole(scale);
            partial.paint(before[0], before[1]);
            juce::RectangleList<int> areas = qn01::ledMeterChangedAreas(LedMeterSide::input, before[0], after[0]);
            areas.add(qn01::ledMeterChangedAreas(LedMeterSide::output, before[1], after[1]));
            for (const auto& area : areas)
                partial.paint(after[0], after[1], devicePixelsOf(juce::RectangleList<int>(area), scale));
            whole.paint(after[0], after[1]);
            EXPECT_FALSE(firstDifference(partial.picture, whole.picture).has_value()) << i;
        }
    }
}

// A meter drawn through a clip of a few small rectangles (cutting segments and glows) draws
// exactly the whole meter's pixels there and nothing elsewhere, whatever it skips.
TEST(LedMeterRepaint, LightsDrawnThroughASmallClipEqualTheWholeMeterCutToIt)
{
    const auto full = segmentsOf({ 18, 17, 1 }, { 11, 15, 0 });
    const juce::RectangleList<int> clips[] = {
        juce::Rectangle<int>(995, 262, 3, 2),
        [] {
            juce::RectangleList<int> list(juce::Rectangle<int>(990, 231, 7, 4)); // the top segment's edge
            list.add({ 1001, 250, 2, 30 });                                      // between the columns
            // the whole lamp: a path, whose pixels at a clip's edge JUCE fills 1 apart
            list.add({ 992, 223, 12, 5 });
            list.add({ 1130, 283, 5, 1 }); // OUT, one row of pixels
            return list;
        }(),
        juce::Rectangle<int>(1010, 240, 60, 20), // neither meter's lights
    };
    for (const float scale : { 0.75f, 1.0f, 1.25f, 2.0f })
        for (const auto& clip : clips)
        {
            SCOPED_TRACE(scale);
            MeterPicture whole(scale), cut(scale);
            whole.paint(full, full);
            const auto pixels = devicePixelsOf(clip, scale);
            cut.paint(full, full, pixels);
            for (int y = 0; y < cut.picture.getHeight(); ++y)
                for (int x = 0; x < cut.picture.getWidth(); ++x)
                {
                    const auto expected = pixels.containsPoint(x, y) ? whole.picture.getPixelAt(x, y) : plate;
                    ASSERT_EQ(cut.picture.getPixelAt(x, y), expected) << x << ", " << y;
                }
        }
}
} // namespace
